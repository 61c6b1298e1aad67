// SPDX-License-Identifier: MIT
#include "BlockStream.h"

#include <algorithm>
#include <vector>

namespace zorvane {

Status StreamBlocks(const PosixFile& source, std::uint64_t offset, std::uint64_t length,
                    PosixFile& output, OperationContext& operation, const BlockTransform& transform)
{
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, BlockSize)));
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
        if (auto written = output.write(block, operation); !written) {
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
