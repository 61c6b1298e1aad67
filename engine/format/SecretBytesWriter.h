// SPDX-License-Identifier: MIT
#pragma once

#include "engine/work/OperationContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <cstdint>
#include <functional>
#include <span>

namespace zorvane {

// Takes a sealed stream's plaintext, block by block with each block's position in the
// stream, and writes to `output` only the secret's `secretSize` bytes: neither the
// metadata before them nor the padding after. Both sealed readers unseal through it.
[[nodiscard]] std::function<Status(std::span<const char> plain, std::uint64_t position)>
SecretBytesWriter(PosixFile& output, std::uint64_t secretSize, OperationContext& operation);

} // namespace zorvane
