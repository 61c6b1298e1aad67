// SPDX-License-Identifier: MIT
#pragma once

// How many guesses a guesser who knows how people choose passwords needs for one: the
// base-2 logarithm of the cheapest way to read the password as parts (a common password,
// a word, a name, a keyboard walk, a run, a date, a phone number, a repeated part, popular
// emoji in order, ...) and random characters, with the order of the parts to guess too.
// Each model keeps the strength it does not explain: a symbol or digit that no model
// explains costs what a random one does.

#include "engine/password/GuardedCodePoints.h"
#include "engine/password/GuessingData.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::guessing {

// What a part of the cheapest reading is.
enum class PartKind : std::uint8_t
{
    CommonPassword,
    Word,
    Name,
    PassphraseWord,
    Published,  // a name or example a guesser tries first
    ScriptWord, // a word of a script the lists do not hold
    Keyboard,
    Repeat,
    ShiftedRepeat, // a part repeated one key over
    Counter,       // a part repeated with a number that counts
    Sequence,
    Date,
    Year,
    Phone,
    Emoji,
    Random,
};

struct GuessEstimate
{
    double bits = 0;
    std::vector<PartKind> parts; // the kinds in the cheapest reading, in order, each once
};

// `userWords`: words a guesser of this password tries first (case folded, without
// separators), such as the names of the files it protects.
[[nodiscard]] std::optional<GuessEstimate>
EstimateGuesses(const GuardedCodePoints& password, const GuessingData& data,
                std::span<const std::u32string> userWords);

// A few words for a part: "a common word", "a keyboard pattern", ...
[[nodiscard]] std::string_view DescribePart(PartKind kind);

} // namespace zorvane::guessing
