// SPDX-License-Identifier: MIT
#pragma once

// What a password must be, in both formats. Lengths count the characters the user
// typed, not bytes.

#include <cstddef>
#include <string_view>

namespace zorvane {

// Characters (not bytes) of a UTF-8 password, as the user counts them.
[[nodiscard]] std::size_t PasswordLength(std::string_view utf8Password);

// Why `password` cannot be used, or an empty view when it can: a NUL or other control
// character could not be typed again and may come from a broken input file.
[[nodiscard]] std::string_view PasswordProblem(std::string_view password);

// Which length rule a password that is being set follows: 5 to 12 characters for the
// ordinary format, which every reader of it expects, or 5 to 256 for a sealed file.
enum class NewPasswordRule
{
    Ordinary,
    Sealed,
};

inline constexpr std::size_t MinOrdinaryPasswordLength = 5;
inline constexpr std::size_t MaxOrdinaryPasswordLength = 12;
inline constexpr std::size_t MinSealedPasswordLength = 5;
inline constexpr std::size_t MaxSealedPasswordLength = 256;

[[nodiscard]] bool IsValidNewPasswordLength(std::string_view utf8Password,
                                            NewPasswordRule rule = NewPasswordRule::Ordinary);
[[nodiscard]] std::size_t MaxNewPasswordLength(NewPasswordRule rule);

} // namespace zorvane
