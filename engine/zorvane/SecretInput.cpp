// SPDX-License-Identifier: MIT
#include "engine/zorvane/SecretInput.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace zorvane {

Result<PosixFile> OpenInputFile(const std::string& path)
{
    struct stat status
    {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::unexpected(IoError("Cannot open", path, errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, path, "not a regular file", "Cannot open"});
    }
    return PosixFile::OpenForReading(path, PosixFile::Links::Follow);
}

Result<SecretInput> OpenSecretInput(const std::string& path)
{
    auto file = OpenInputFile(path);
    if (!file) {
        return std::unexpected(file.error());
    }
    const auto size = file->size();
    if (!size) {
        return std::unexpected(size.error());
    }
    return SecretInput{std::move(*file), *size};
}

} // namespace zorvane
