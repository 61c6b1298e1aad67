// SPDX-License-Identifier: MIT
#pragma once

#include "engine/work/OperationContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <cstdint>

namespace zorvane {

// Appends `length` bytes of `source`, starting at `offset`, to `output` without
// passing them through this process: copy_file_range lets the kernel copy them (and
// share the blocks on file systems that can), with plain reads and writes where the
// kernel or file system cannot. Calls the operation's blockDone after every piece.
[[nodiscard]] Status CopyRange(const PosixFile& source, std::uint64_t offset, std::uint64_t length,
                               PosixFile& output, OperationContext& operation);

} // namespace zorvane
