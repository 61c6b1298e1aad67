// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <string>
#include <string_view>

namespace zorvane {

// The key of the ordinary format: the running XOR of the password's bytes,
// s[0] = p[0], s[i] = s[i-1] ^ p[i]. It has as many bytes as the password; NUL bytes
// are ordinary bytes. The repeating-key cipher itself is RepeatingKeyXor.
[[nodiscard]] std::string PasswordScramble(std::string_view password);

// The same scramble computed straight into guarded memory, which wipes it when it goes:
// how the engine keys the ordinary format. Refused when no such memory is to be had.
[[nodiscard]] Result<SodiumBuffer> GuardedPasswordScramble(const GuardedPassword& password);

} // namespace zorvane
