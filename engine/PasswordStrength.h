// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// How hard a password is to guess, as zxcvbn estimates it: the base-2 logarithm of the
// guesses an attacker who knows common words, names, keyboard walks, dates and
// repeats would need; and what kinds of part made it guessable, as "a common word
// with digits" (empty when nothing stands out).
struct PasswordStrength
{
    double bits = 0;
    std::string guessableParts;
};

// `password` must hold no NUL (PasswordProblem refuses those).
[[nodiscard]] PasswordStrength EstimatePasswordStrength(std::string_view password);

} // namespace zorvane
