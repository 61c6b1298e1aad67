// SPDX-License-Identifier: MIT
#pragma once

// A sealed secret is stored as an ordinary hidden block, so finding, nesting and
// cleaning blocks stay one code path: the block's secret is the sealed envelope, under
// one neutral name that every sealed file shares.

#include "BlockStream.h"
#include "HideHeader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvane {

inline constexpr std::string_view SealedBlockName = "sealed";

// Key of the outer XOR layer of every sealed block; see SealedBlock.cpp.
[[nodiscard]] std::string_view SealedBlockKey();

// Passes envelope bytes through the outer XOR layer; its own inverse.
[[nodiscard]] BlockTransform SealedBlockTransform();

[[nodiscard]] bool IsSealedBlock(const HideHeader& header);

// Passwords of sealed files have 5 to 256 characters.
inline constexpr std::size_t MinSealedPasswordLength = 5;
inline constexpr std::size_t MaxSealedPasswordLength = 256;
[[nodiscard]] bool IsValidSealedPasswordLength(std::string_view utf8Password);

// Which length rule a password that is being set follows: 5 to 12 characters for the
// ordinary format, which every reader of it expects, or 5 to 256 for a sealed file.
enum class NewPasswordRule
{
    Ordinary,
    Sealed,
};
[[nodiscard]] bool IsValidNewPasswordLength(std::string_view utf8Password, NewPasswordRule rule);
[[nodiscard]] std::size_t MaxNewPasswordLength(NewPasswordRule rule);

// The typed password back from its scramble (p[0] = s[0], p[i] = s[i-1] ^ s[i]): the
// engine is handed scrambles, and Argon2id is given the password's own bytes.
[[nodiscard]] std::string PasswordFromScramble(std::string_view scrambled);

} // namespace zorvane
