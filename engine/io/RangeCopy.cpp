// SPDX-License-Identifier: MIT
#include "engine/io/RangeCopy.h"

#include "engine/io/BufferedCopy.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace zorvane {

namespace {

// Large enough to keep system calls rare, small enough that the progress callback
// still comes several times a second.
constexpr std::uint64_t CopyChunk = 16 * 1024 * 1024;

// Errors that mean "not here": the same bytes can still be copied by hand.
bool KernelCannotCopy(int errorNumber)
{
    return errorNumber == ENOSYS || errorNumber == EXDEV || errorNumber == EOPNOTSUPP ||
           errorNumber == EINVAL || errorNumber == EBADF || errorNumber == ETXTBSY;
}

} // namespace

Status CopyRange(const PosixFile& source, std::uint64_t offset, std::uint64_t length,
                 PosixFile& output, OperationContext& operation)
{
    if (source.hasReadFilter()) {
        return CopyThroughBuffer(source, offset, length, output, operation);
    }
    auto sourceOffset = static_cast<off_t>(offset);
    std::uint64_t done = 0;
    while (done < length) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - done, CopyChunk));
        const ssize_t copied = ::copy_file_range(source.descriptor(), &sourceOffset,
                                                 output.descriptor(), nullptr, wanted, 0);
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied < 0 && KernelCannotCopy(errno)) {
            return CopyThroughBuffer(source, offset + done, length - done, output, operation);
        }
        if (copied < 0) {
            return std::unexpected(IoError("Cannot write", output.displayPath(), errno));
        }
        if (copied == 0) {
            return std::unexpected(EngineError{ErrorKind::Io, source.displayPath(),
                                               "the file became shorter while it was read",
                                               "Cannot read"});
        }
        done += static_cast<std::uint64_t>(copied);
        if (auto going = operation.blockDone(); !going) {
            return going;
        }
    }
    return {};
}

} // namespace zorvane
