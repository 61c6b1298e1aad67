// SPDX-License-Identifier: MIT
#pragma once

#include "engine/work/OperationContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <cstdint>
#include <functional>
#include <span>

namespace zorvane {

// The secret's bytes among a piece of a sealed stream's plaintext, and where they
// stand in the secret: empty for a piece of the metadata or the padding alone.
struct SecretBytes
{
    std::uint64_t offset = 0;
    std::span<const char> bytes;
};

// `plain` stands at `position` in the stream, whose metadata comes first, then the
// secret's `secretSize` bytes, then the padding.
[[nodiscard]] SecretBytes SecretBytesIn(std::span<const char> plain, std::uint64_t position,
                                        std::uint64_t secretSize);

// Takes a sealed stream's plaintext, block by block with each block's position in the
// stream, and writes to `output` only the secret's `secretSize` bytes: neither the
// metadata before them nor the padding after. Both sealed readers unseal through it.
[[nodiscard]] std::function<Status(std::span<const char> plain, std::uint64_t position)>
SecretBytesWriter(PosixFile& output, std::uint64_t secretSize, OperationContext& operation);

} // namespace zorvane
