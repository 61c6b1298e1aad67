// SPDX-License-Identifier: MIT
#include "engine/zorvane/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zorvane {

namespace {

// What TransferAll gives when a call moved no byte: a read at the end of the file.
constexpr int NothingMoved = -1;

// Calls `transfer(done)`, a read or write of the bytes from `done` on that returns as
// read(2) and write(2) do, until all `size` bytes are moved: again after a signal
// interrupted it and after a part. Returns 0, the errno of a failed call, or
// NothingMoved.
template<typename Transfer>
int TransferAll(std::size_t size, Transfer transfer)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t moved = transfer(done);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved < 0) {
            return errno;
        }
        if (moved == 0) {
            return NothingMoved;
        }
        done += static_cast<std::size_t>(moved);
    }
    return 0;
}

// A write that took no byte found no room.
int WriteErrno(int failure)
{
    return failure == NothingMoved ? ENOSPC : failure;
}

Result<PosixFile> OpenWithFlags(const std::string& path, int flags, std::string action)
{
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return std::unexpected(IoError(std::move(action), path, errno));
    }
    return PosixFile(descriptor, path);
}

} // namespace

EngineError IoError(std::string action, const std::string& path, int errorNumber)
{
    return EngineError{ErrorKind::Io, path, std::strerror(errorNumber), std::move(action)};
}

Result<PosixFile> PosixFile::OpenForReading(const std::string& path, Links links)
{
    const int flags = O_RDONLY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    return OpenWithFlags(path, flags, "Cannot open");
}

Result<PosixFile> PosixFile::OpenOrCreateForWriting(const std::string& path)
{
    return OpenWithFlags(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, "Cannot write");
}

PosixFile::PosixFile(PosixFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_displayPath(std::move(other.m_displayPath))
    , m_readFilter(std::exchange(other.m_readFilter, {}))
{}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_displayPath = std::move(other.m_displayPath);
        m_readFilter = std::exchange(other.m_readFilter, {});
    }
    return *this;
}

PosixFile::~PosixFile()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

EngineError PosixFile::errorFromErrno(std::string action, int errorNumber) const
{
    return IoError(std::move(action), m_displayPath, errorNumber);
}

Result<std::uint64_t> PosixFile::size() const
{
    struct stat status
    {};
    if (::fstat(m_descriptor, &status) != 0) {
        return std::unexpected(errorFromErrno("Cannot read", errno));
    }
    return static_cast<std::uint64_t>(status.st_size);
}

Status PosixFile::readAt(std::uint64_t offset, std::span<char> buffer) const
{
    const int failure = TransferAll(buffer.size(), [&](std::size_t done) {
        return ::pread(m_descriptor, buffer.data() + done, buffer.size() - done,
                       static_cast<off_t>(offset + done));
    });
    if (failure == NothingMoved) {
        return std::unexpected(EngineError{ErrorKind::Io, m_displayPath,
                                           "the file became shorter while it was read",
                                           "Cannot read"});
    }
    if (failure != 0) {
        return std::unexpected(errorFromErrno("Cannot read", failure));
    }
    if (m_readFilter) {
        m_readFilter(buffer, offset);
    }
    return {};
}

Status PosixFile::write(std::span<const char> data)
{
    const int failure = TransferAll(data.size(), [&](std::size_t done) {
        return ::write(m_descriptor, data.data() + done, data.size() - done);
    });
    if (failure != 0) {
        return std::unexpected(errorFromErrno("Cannot write", WriteErrno(failure)));
    }
    return {};
}

Status PosixFile::overwriteAt(std::uint64_t offset, std::span<const char> data)
{
    return writeAt(offset, data);
}

Status PosixFile::writeAt(std::uint64_t offset, std::span<const char> data)
{
    const int failure = TransferAll(data.size(), [&](std::size_t done) {
        return ::pwrite(m_descriptor, data.data() + done, data.size() - done,
                        static_cast<off_t>(offset + done));
    });
    if (failure != 0) {
        return std::unexpected(errorFromErrno("Cannot write", WriteErrno(failure)));
    }
    return {};
}

Result<std::uint64_t> PosixFile::position() const
{
    const off_t at = ::lseek(m_descriptor, 0, SEEK_CUR);
    if (at < 0) {
        return std::unexpected(errorFromErrno("Cannot write", errno));
    }
    return static_cast<std::uint64_t>(at);
}

Status PosixFile::truncate(std::uint64_t length)
{
    while (::ftruncate(m_descriptor, static_cast<off_t>(length)) != 0) {
        if (errno != EINTR) {
            return std::unexpected(errorFromErrno("Cannot write", errno));
        }
    }
    return {};
}

Status PosixFile::sync()
{
    while (::fsync(m_descriptor) != 0) {
        if (errno != EINTR) {
            return std::unexpected(errorFromErrno("Cannot write", errno));
        }
    }
    return {};
}

Status PosixFile::close()
{
    const int descriptor = std::exchange(m_descriptor, -1);
    // On Linux the descriptor is released even when close() reports EINTR.
    if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR) {
        return std::unexpected(errorFromErrno("Cannot write", errno));
    }
    return {};
}

} // namespace zorvane
