// SPDX-License-Identifier: MIT
#include "engine/format/PasswordScramble.h"

namespace zorvane {

std::string PasswordScramble(std::string_view password)
{
    std::string scrambled(password);
    for (std::size_t i = 1; i < scrambled.size(); ++i) {
        scrambled[i] = static_cast<char>(scrambled[i - 1] ^ scrambled[i]);
    }
    return scrambled;
}

Result<SodiumBuffer> GuardedPasswordScramble(const GuardedPassword& password)
{
    if (password.empty()) {
        return SodiumBuffer{};
    }
    SodiumBuffer scrambled(password.size());
    if (!scrambled.valid()) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, {}, "no locked memory for the password"});
    }
    const std::string_view typed = password.text();
    scrambled.data()[0] = typed[0];
    for (std::size_t i = 1; i < typed.size(); ++i) {
        scrambled.data()[i] = static_cast<char>(scrambled.data()[i - 1] ^ typed[i]);
    }
    return scrambled;
}

} // namespace zorvane
