// SPDX-License-Identifier: MIT
#pragma once

// What a password must be, in both formats. Lengths count the characters the user
// typed, not bytes.

#include "engine/zorvane/GuardedPassword.h"

#include <cstddef>
#include <span>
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

// A new password of a sealed file needs about 2^40 guesses (PasswordGuesses.h): at a
// second a guess, which is what its Argon2id costs, some 35,000 years of one machine.
inline constexpr double MinSealedPasswordBits = 40;

// A new sealed password this close to a password that whoever holds the file can read
// already is refused: three edits (a character added, dropped, changed or two swapped)
// are among the first few thousand guesses from that password.
inline constexpr std::size_t MostEditsFromReadablePassword = 3;

// What a guesser of a new sealed password may know besides our documents.
struct PasswordContext
{
    // Names of the files the password protects, as the secret's and the carrier's.
    std::vector<std::string> fileNames;
    // A password that whoever holds the file can read already (the ordinary format gives
    // its password away): the new one must neither hold it nor lie within a few edits.
    const GuardedPassword* readablePassword = nullptr;
};

// Why a new sealed password may not be used.
enum class SealedPasswordProblem
{
    None,
    Length,           // not 13 to 256 characters
    ControlCharacter, // a NUL or other control character
    ReadablePassword, // holds or nearly is a password anyone holding the file can read
    Guessable,        // fewer than MinSealedPasswordBits
    Unchecked,        // no guarded memory, or the word lists are missing
};

// The one verdict on a new sealed password that every front end words: the problem, the
// estimate in bits (the lowest over the guessers' models, for a text and a bar alike)
// and why, as "too easy to guess: a common word with digits (about 28 bits; 40 are
// needed)", to follow "The password is ".
struct SealedPasswordVerdict
{
    SealedPasswordProblem problem = SealedPasswordProblem::None;
    double bits = 0;
    std::string reason; // empty when the password may be used

    [[nodiscard]] bool usable() const { return problem == SealedPasswordProblem::None; }
};

[[nodiscard]] SealedPasswordVerdict AssessNewSealedPassword(std::string_view password,
                                                            const PasswordContext& context = {});

// What helps a user whose password was refused as guessable.
inline constexpr std::string_view SealedPasswordHelp =
    "Several words that do not belong together help, or a generated passphrase";

// Edits between two texts (Damerau-Levenshtein as optimal string alignment: a character
// added, dropped or changed, or two neighbours swapped), counted up to `most` + 1.
[[nodiscard]] std::size_t EditsBetween(std::span<const char32_t> a, std::span<const char32_t> b,
                                       std::size_t most);

} // namespace zorvane
