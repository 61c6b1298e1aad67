// SPDX-License-Identifier: MIT
#include "PasswordRules.h"

#include "PasswordStrength.h"

#include <algorithm>
#include <cmath>

namespace zorvane {

namespace {

bool IsUtf8ContinuationByte(char byte)
{
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx. Masking the top two bits and
    // comparing with 0x80 picks them out, so every other byte begins a character.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::size_t PasswordLength(std::string_view utf8Password)
{
    // Only lead bytes are counted. "é", stored as 0xC3 0xA9, counts as 1 and "ab" counts as 2. An
    // empty view gives 0. Malformed UTF-8 is not rejected; it is counted by lead bytes.
    return static_cast<std::size_t>(std::ranges::count_if(
        utf8Password, [](char byte) { return !IsUtf8ContinuationByte(byte); }));
}

std::string_view PasswordProblem(std::string_view password)
{
    const bool hasControl = std::ranges::any_of(password, [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        // Bytes below 0x20 (NUL among them) and DEL are refused. Bytes 0x80 and above pass, so
        // multibyte UTF-8 characters are accepted.
        return code < 0x20 || code == 0x7F;
    });
    if (hasControl) {
        return "the password contains a NUL or other control character";
    }
    return {};
}

bool IsValidNewPasswordLength(std::string_view utf8Password, NewPasswordRule rule)
{
    const std::size_t length = PasswordLength(utf8Password);
    const std::size_t least =
        rule == NewPasswordRule::Sealed ? MinSealedPasswordLength : MinOrdinaryPasswordLength;
    // Both bounds are inclusive. Under the ordinary rule, 5 and 12 characters pass, while 4 and 13
    // fail.
    return length >= least && length <= MaxNewPasswordLength(rule);
}

std::size_t MaxNewPasswordLength(NewPasswordRule rule)
{
    return rule == NewPasswordRule::Sealed ? MaxSealedPasswordLength : MaxOrdinaryPasswordLength;
}

std::string SealedPasswordWeakness(std::string_view password)
{
    const PasswordStrength strength = EstimatePasswordStrength(password);
    if (strength.bits >= MinSealedPasswordBits) {
        return {};
    }
    std::string why = "too easy to guess";
    if (!strength.guessableParts.empty()) {
        why += ": " + strength.guessableParts;
    }
    // The estimate is rounded down for the message, so 41.7 bits prints "about 41 bits".
    return why + " (about " + std::to_string(static_cast<int>(std::floor(strength.bits))) +
           " bits; " + std::to_string(static_cast<int>(MinSealedPasswordBits)) + " are needed)";
}

} // namespace zorvane
