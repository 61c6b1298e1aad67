/*
 * Checks and opens the inputs of engine operations: the key, a file the user chose, a carrier
 * expected to hold a hidden block, and the work files.
 */
#include "OperationInputs.h"

#include "HideHeader.h"

#include <cerrno>
#include <sys/stat.h>

namespace zorvane {

Status RequireKey(std::string_view key, const std::string& path)
{
    if (key.empty()) {
        return std::unexpected(EngineError{ErrorKind::Refused, path, "the password is empty"});
    }
    return {};
}

Result<PosixFile> OpenInputFile(const std::string& path)
{
    struct stat status
    {};
    // stat follows links, so the type checked is that of the link's target, matching the Follow
    // open below.
    if (::stat(path.c_str(), &status) != 0) {
        return std::unexpected(IoError("Cannot open", path, errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, path, "not a regular file", "Cannot open"});
    }
    return PosixFile::OpenForReading(path, PosixFile::Links::Follow);
}

Result<PosixFile> OpenHiddenCarrier(const std::string& path, std::uint64_t secretSize)
{
    auto carrier = OpenInputFile(path);
    if (!carrier) {
        return carrier;
    }
    const auto length = carrier->size();
    if (!length) {
        return std::unexpected(length.error());
    }
    // Tests the header first so that the subtraction cannot wrap: a 500-byte carrier with a
    // 90-byte header leaves room for a secret of at most 410 bytes, and 411 is Damaged.
    if (*length < HideHeaderSize || *length - HideHeaderSize < secretSize) {
        return std::unexpected(EngineError{ErrorKind::Damaged, path,
                                           "the hidden file's size is larger than the file"});
    }
    return carrier;
}

Result<PosixFile> OpenToRead(const WorkFile& workFile)
{
    return PosixFile::OpenForReading(workFile.path(), PosixFile::Links::Refuse);
}

Result<PosixFile> OpenToWrite(const WorkFile& workFile)
{
    return PosixFile::OpenForRewriting(workFile.path());
}

} // namespace zorvane
