// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

// How hard a password is to guess, as zxcvbn estimates it: the base-2 logarithm of the
// guesses an attacker who knows common words, names, keyboard walks, dates and
// repeats would need; and what kinds of part made it guessable, as "a common word
// with digits" (empty when nothing stands out).
struct PasswordStrength
{
    double bits = 0;
    std::string guessableParts;
    std::vector<std::string_view> parts; // the same, one kind of part each
};

// "a common word with digits and a year": the first part, then the others.
[[nodiscard]] std::string JoinGuessableParts(std::span<const std::string_view> parts);

// `password` must hold no NUL (PasswordProblem refuses those). `userWords` (each ending
// in a NUL) are words a guesser of this password tries first, such as the names of the
// files it protects. zxcvbn counts each byte of a character outside ASCII as a random
// one; a run of such characters counts here as letters of its script instead, about 5
// bits each, so that a word in another script is not taken for 80 random bits.
[[nodiscard]] PasswordStrength
EstimatePasswordStrength(std::string_view password, std::span<const char* const> userWords = {});

} // namespace zorvane
