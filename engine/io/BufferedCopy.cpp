// SPDX-License-Identifier: MIT
#include "engine/io/BufferedCopy.h"

#include "engine/zorvane/SodiumBuffer.h"

#include <algorithm>

namespace zorvane {

Status CopyThroughBuffer(const PosixFile& source, std::uint64_t offset, std::uint64_t length,
                         PosixFile& output, OperationContext& operation,
                         const BlockTransform& transform)
{
    if (length == 0) {
        return {};
    }
    // The blocks are often a secret's plain bytes: guarded memory, wiped when freed.
    const SodiumBuffer buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, BlockSize)));
    if (!buffer.valid()) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, {}, "not enough memory for the stream's buffers"});
    }
    std::uint64_t position = 0;
    while (position < length) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - position, BlockSize));
        const std::span<char> block(buffer.data(), count);
        if (auto read = source.readAt(offset + position, block); !read) {
            return read;
        }
        if (transform) {
            transform(block, position);
        }
        if (auto written = output.write(block); !written) {
            return written;
        }
        position += count;
        if (auto going = operation.blockDone(); !going) {
            return going;
        }
    }
    return {};
}

} // namespace zorvane
