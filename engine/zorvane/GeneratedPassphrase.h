// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace zorvane {

// A passphrase of 100 random bits that is easy to read and type: four groups of five
// characters from 32 lower-case letters and digits, without 0, 1, l and o, which look
// alike ("t7kx2-9qmfw-hr3ce-p4dnv"). Drawn from libsodium's random source straight into
// guarded memory. Always one that the rule for sealed passwords accepts (PasswordRules.h).
// Nothing when that memory or the random source is not to be had.
[[nodiscard]] std::optional<GuardedPassword> GeneratePassphrase();

inline constexpr std::string_view PassphraseAlphabet = "23456789abcdefghijkmnpqrstuvwxyz";
inline constexpr std::size_t PassphraseGroups = 4;
inline constexpr std::size_t PassphraseGroupLength = 5;
// The passphrase's strength: 20 characters of 32, 5 bits each.
inline constexpr int PassphraseBits = 100;
static_assert(PassphraseAlphabet.size() == 32 && PassphraseGroups * PassphraseGroupLength * 5 ==
                                                     static_cast<std::size_t>(PassphraseBits));

} // namespace zorvane
