// SPDX-License-Identifier: MIT
#pragma once

// What a password must be, in both formats. Lengths count the characters the user
// typed, not bytes.

#include "engine/zorvane/GuardedPassword.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

// Characters (not bytes) of a UTF-8 password, as the user counts them.
[[nodiscard]] std::size_t PasswordLength(std::string_view utf8Password);

// Why `password` cannot be used, or an empty view when it can: a NUL or other control
// character could not be typed again and may come from a broken input file.
[[nodiscard]] std::string_view PasswordProblem(std::string_view password);

// Which rule a password that is being set follows: 5 to 12 characters for the ordinary
// format, which every reader of it expects; for a sealed file 13 to 256, more than any
// password of the ordinary format, whose files give it away, so that none of those can
// open a sealed one; and not easy to guess (SealedPasswordWeakness).
enum class NewPasswordRule
{
    Ordinary,
    Sealed,
};

inline constexpr std::size_t MinOrdinaryPasswordLength = 5;
inline constexpr std::size_t MaxOrdinaryPasswordLength = 12;
inline constexpr std::size_t MinSealedPasswordLength = 13;
inline constexpr std::size_t MaxSealedPasswordLength = 256;

[[nodiscard]] bool IsValidNewPasswordLength(std::string_view utf8Password,
                                            NewPasswordRule rule = NewPasswordRule::Ordinary);
[[nodiscard]] std::size_t MaxNewPasswordLength(NewPasswordRule rule);

// A new password of a sealed file needs about 2^40 guesses by zxcvbn's estimate
// (PasswordStrength.h): at a second a guess, some 35,000 years of one machine. The
// estimate is taken of the password and of its simpler forms (PasswordForms.h), and the
// lowest counts, so that "monkey-monkey-monkey-monkey" costs what "monkeymonkey..." does.
inline constexpr double MinSealedPasswordBits = 40;

// Different characters a new password of a sealed file needs, case folded and separators
// left out: a word in a script whose words zxcvbn does not know, repeated, still has few.
inline constexpr std::size_t MinSealedPasswordCharacters = 8;

// What a guesser of a new sealed password may know besides our documents.
struct PasswordContext
{
    // Names of the files the password protects, as the secret's and the carrier's.
    std::vector<std::string> fileNames;
    // A password that whoever holds the file can read already (the ordinary format gives
    // its password away): the new one must not hold it.
    const GuardedPassword* readablePassword = nullptr;
};

// Words a guesser tries first: the program's name, the example passwords of our
// documents and the names in `context`, each whole, in its words, and without
// separators and case.
[[nodiscard]] std::vector<std::string> GuessersDictionary(const PasswordContext& context);

// Why a new password of a sealed file is too easy to guess, as "too easy to guess: a
// common word with digits (about 28 bits; 40 are needed)"; empty when it is not.
[[nodiscard]] std::string SealedPasswordWeakness(std::string_view password,
                                                 const PasswordContext& context = {});

// The same with the estimate the rule goes by: the lowest over the password's simpler
// forms, for a strength bar.
struct SealedPasswordCheck
{
    std::string weakness; // empty when the password may be used
    double lowestBits = 0;
};
[[nodiscard]] SealedPasswordCheck CheckSealedPassword(std::string_view password,
                                                      const PasswordContext& context = {});

} // namespace zorvane
