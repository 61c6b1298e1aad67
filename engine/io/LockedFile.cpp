// SPDX-License-Identifier: MIT
#include "engine/io/LockedFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace zorvane {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto RetryInterval = std::chrono::milliseconds(20);

Result<std::string> ResolvedPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return std::unexpected(IoError("Cannot open", path, errno));
    }
    return std::string(resolved);
}

// O_NONBLOCK keeps a pipe or device from blocking the open; it is refused right after.
Result<PosixFile> OpenRegularFile(const std::string& resolvedPath, const std::string& path)
{
    int descriptor = -1;
    do {
        descriptor = ::open(resolvedPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return std::unexpected(IoError("Cannot open", path, errno));
    }
    PosixFile file(descriptor, path);
    struct stat status
    {};
    if (::fstat(descriptor, &status) != 0) {
        return std::unexpected(IoError("Cannot open", path, errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, path, "not a regular file", "Cannot open"});
    }
    return file;
}

// A file system without advisory locks (some network and FUSE ones): the work goes
// on unlocked, still guarded by the check that the file did not change.
bool LocksUnsupported(int errorNumber)
{
    return errorNumber == ENOLCK || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS;
}

// True once locked; false when the deadline passed with the lock still held elsewhere.
Result<bool> LockBefore(const PosixFile& file, Clock::time_point deadline)
{
    for (;;) {
        if (::flock(file.descriptor(), LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if (LocksUnsupported(errno)) {
            return true;
        }
        if (errno != EWOULDBLOCK) {
            return std::unexpected(IoError("Cannot lock", file.displayPath(), errno));
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(RetryInterval);
    }
}

Result<FileIdentity> IdentityOfPath(const std::string& resolvedPath, const std::string& path)
{
    struct stat status
    {};
    if (::stat(resolvedPath.c_str(), &status) != 0) {
        return std::unexpected(IoError("Cannot open", path, errno));
    }
    return FileIdentity::Of(status);
}

Result<FileIdentity> IdentityOfOpenFile(const PosixFile& file)
{
    struct stat status
    {};
    if (::fstat(file.descriptor(), &status) != 0) {
        return std::unexpected(IoError("Cannot read", file.displayPath(), errno));
    }
    return FileIdentity::Of(status);
}

EngineError ChangedError(const std::string& path)
{
    return EngineError{ErrorKind::Refused, path,
                       "the file was changed or replaced by another program while it was worked "
                       "on; nothing was changed"};
}

} // namespace

EngineError InUseError(const std::string& path)
{
    return EngineError{ErrorKind::Refused, path, "it is in use by another operation"};
}

Result<LockedFile> OpenLocked(const std::string& path, std::chrono::milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    for (;;) {
        auto resolved = ResolvedPath(path);
        if (!resolved) {
            return std::unexpected(resolved.error());
        }
        auto file = OpenRegularFile(*resolved, path);
        if (!file) {
            return std::unexpected(file.error());
        }
        const auto locked = LockBefore(*file, deadline);
        if (!locked) {
            return std::unexpected(locked.error());
        }
        if (!*locked) {
            return std::unexpected(InUseError(path));
        }
        // The operation that held the lock may have replaced the file meanwhile.
        const auto opened = IdentityOfOpenFile(*file);
        if (!opened) {
            return std::unexpected(opened.error());
        }
        const auto named = IdentityOfPath(*resolved, path);
        if (named && named->isSameFile(*opened)) {
            return LockedFile{std::move(*file), std::move(*resolved), *opened};
        }
        if (Clock::now() >= deadline) {
            return std::unexpected(InUseError(path));
        }
    }
}

Status CheckUnchanged(const LockedFile& locked, const std::string& path)
{
    const auto opened = IdentityOfOpenFile(locked.file);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    const auto named = IdentityOfPath(locked.resolvedPath, path);
    if (!named || !named->isSameFile(locked.identity) || !opened->isUnchanged(locked.identity)) {
        return std::unexpected(ChangedError(path));
    }
    return {};
}

Result<std::optional<PosixFile>> OpenForWritingInPlace(const LockedFile& locked,
                                                       const std::string& path)
{
    if (auto unchanged = CheckUnchanged(locked, path); !unchanged) {
        return std::unexpected(unchanged.error());
    }
    int descriptor = -1;
    do {
        descriptor = ::open(locked.resolvedPath.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        if (errno == EACCES || errno == EPERM || errno == ETXTBSY) {
            return std::optional<PosixFile>();
        }
        return std::unexpected(IoError("Cannot write", path, errno));
    }
    PosixFile writable(descriptor, path);
    // The path was checked above; this makes sure the descriptor is that very file too.
    const auto identity = IdentityOfOpenFile(writable);
    if (!identity) {
        return std::unexpected(identity.error());
    }
    if (!identity->isUnchanged(locked.identity)) {
        return std::unexpected(ChangedError(path));
    }
    return std::optional<PosixFile>(std::move(writable));
}

} // namespace zorvane
