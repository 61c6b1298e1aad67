// SPDX-License-Identifier: MIT
#pragma once

#include "engine/work/OperationContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace zorvane {

// Size of the one buffer every copy and cipher pass moves data through, so memory use
// stays the same whatever the size of the files. It is guarded memory, since it often
// holds a secret's plain bytes.
inline constexpr std::size_t BlockSize = 256 * 1024;

// Changes a block in place; `position` is where the block's first byte stands in the
// piece being moved, so a keyed transform gives the same bytes for any block size.
using BlockTransform = std::function<void(std::span<char> block, std::uint64_t position)>;

// Appends `length` bytes of `source`, starting at `offset`, to `output`, passing each
// block through `transform` when one is given.
[[nodiscard]] Status CopyThroughBuffer(const PosixFile& source, std::uint64_t offset,
                                       std::uint64_t length, PosixFile& output,
                                       OperationContext& operation,
                                       const BlockTransform& transform = {});

} // namespace zorvane
