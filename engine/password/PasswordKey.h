// SPDX-License-Identifier: MIT
#pragma once

#include "engine/memory/SecretKey.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/SealingLimits.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace zorvane {

inline constexpr std::size_t PasswordSaltSize = 16;

// The 32-byte Argon2id key of `password` under `salt` at `limits`, in guarded memory.
// Argon2id leaves copies of the key on the stack of the thread that ran it, so that
// stack is wiped before this returns. Refused when the memory cannot be had.
[[nodiscard]] Result<SecretKey>
DerivePasswordKey(std::string_view password, std::span<const unsigned char, PasswordSaltSize> salt,
                  const SealingLimits& limits);

} // namespace zorvane
