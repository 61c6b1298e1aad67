// SPDX-License-Identifier: MIT
#include "StandardInputSecret.h"

#include "WorkFolder.h"
#include "engine/zorvane/DisplayText.h"
#include "engine/zorvane/SodiumBuffer.h"
#include "engine/zorvane/SpoolCipher.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zorvane::cli {
namespace {

CliFailure KeepingFailure(const std::string& folder, int error)
{
    return {ExitCode::FileError, "Cannot keep the secret read from standard input in \"" +
                                     DisplayText(folder) + "\": " + std::strerror(error)};
}

// A file without a name in `folder`: O_TMPFILE where the file system has it, else a
// named file that is unlinked at once.
int OpenAnonymousFile(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        return descriptor;
    }
    std::string name = folder + (folder.ends_with('/') ? "" : "/") + ".zorvane-stdin.XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) {
        ::unlink(name.c_str());
    }
    return named;
}

// Guarded memory holds each piece in the clear only until it is enciphered in place.
constexpr std::size_t SpoolPiece = 64 * 1024;

CliResult<void> CopyEnciphered(int input, int destination, const SpoolCipher& cipher,
                               const std::string& folder)
{
    const SodiumBuffer buffer(SpoolPiece);
    if (!buffer.valid()) {
        return std::unexpected(
            CliFailure{ExitCode::FileError, "Cannot read standard input: no secure memory"});
    }
    std::uint64_t position = 0;
    for (;;) {
        const ssize_t got = ::read(input, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            return std::unexpected(
                CliFailure{ExitCode::FileError,
                           std::string("Cannot read standard input: ") + std::strerror(error)});
        }
        if (got == 0) {
            return {};
        }
        const std::span<char> piece(buffer.data(), static_cast<std::size_t>(got));
        cipher.apply(piece, position);
        for (std::size_t done = 0; done < piece.size();) {
            const ssize_t put = ::write(destination, piece.data() + done, piece.size() - done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                return std::unexpected(KeepingFailure(folder, errno));
            }
            done += static_cast<std::size_t>(put);
        }
        position += piece.size();
    }
}

} // namespace

CliResult<SecretInput> ReadSecretFromStandardInput(const std::string& nearFolder,
                                                   const std::string& workFolder)
{
    return SpoolSecret(STDIN_FILENO, nearFolder, workFolder);
}

CliResult<SecretInput> SpoolSecret(int input, const std::string& nearFolder,
                                   const std::string& workFolder)
{
    const auto cipher = SpoolCipher::Create();
    if (!cipher) {
        return std::unexpected(
            CliFailure{ExitCode::FileError, "Cannot read standard input: no secure memory"});
    }
    std::string folder = nearFolder;
    int descriptor = OpenAnonymousFile(folder);
    // A target folder that is not there fails the hide anyway: say so now, before
    // the work folder is made for nothing.
    if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        return std::unexpected(KeepingFailure(folder, errno));
    }
    if (descriptor < 0) {
        folder = workFolder;
        if (auto created = CreateWorkFolder(folder); !created) {
            return std::unexpected(created.error());
        }
        descriptor = OpenAnonymousFile(folder);
    }
    if (descriptor < 0) {
        return std::unexpected(KeepingFailure(folder, errno));
    }
    PosixFile file(descriptor, "standard input");
    if (auto copied = CopyEnciphered(input, descriptor, *cipher, folder); !copied) {
        return std::unexpected(copied.error());
    }
    file.setReadFilter([cipher](std::span<char> bytes, std::uint64_t position) {
        cipher->apply(bytes, position);
    });
    const off_t size = ::lseek(descriptor, 0, SEEK_END);
    if (size < 0) {
        return std::unexpected(KeepingFailure(folder, errno));
    }
    return SecretInput{std::move(file), static_cast<std::uint64_t>(size)};
}

} // namespace zorvane::cli
