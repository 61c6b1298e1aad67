// SPDX-License-Identifier: MIT
#pragma once

// The models a guesser reads a password with, each finding the parts it explains. The
// text is the password's code points; `folded` the same case folded.

#include "engine/password/GuessingData.h"
#include "engine/password/PasswordGuesses.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace zorvane::guessing {

// A part from `begin` to `end` (one past) that a model explains with `bits`. A repeated
// part costs its unit, from `unitBegin` to `unitEnd`, and `bits` more.
struct Match
{
    std::size_t begin = 0;
    std::size_t end = 0;
    double bits = 0;
    PartKind kind = PartKind::Random;
    std::size_t unitBegin = 0;
    std::size_t unitEnd = 0; // equal to unitBegin when the part has no unit
};

struct PasswordText
{
    std::span<const char32_t> typed;
    std::span<const char32_t> folded;
    std::string_view foldedUtf8;
    std::span<const std::size_t> byteOffsets; // of each code point in foldedUtf8, and its end
    std::span<const char32_t> leet[2];        // folded with look-alikes read as letters, two ways
    std::string_view leetUtf8[2];
    std::span<const std::size_t> leetOffsets[2];
    std::string_view reversedUtf8; // folded, back to front
    std::span<const std::size_t> reversedOffsets;
};

// Bits a guesser spends on `typed` (a part of the password) being in upper and lower
// case as it is, rather than all lower case.
[[nodiscard]] double CaseBits(std::span<const char32_t> typed);

// The bits of one character that no model explains.
[[nodiscard]] double RandomCharacterBits(char32_t codePoint);

// Code points that only modify the one before (an emoji's presentation selector, a
// joiner of emoji): they cost nothing.
[[nodiscard]] bool IsModifierOnly(char32_t codePoint);

void FindWords(const PasswordText& text, const WordList& words, std::vector<Match>& matches);
void FindUserWords(const PasswordText& text, std::span<const std::u32string> userWords,
                   std::vector<Match>& matches);
void FindScriptWords(const PasswordText& text, std::vector<Match>& matches);
void FindKeyboardWalks(const PasswordText& text, std::span<const KeyboardLayout> layouts,
                       std::vector<Match>& matches);
void FindSequences(const PasswordText& text, std::vector<Match>& matches);
void FindRepeats(const PasswordText& text, std::span<const KeyboardLayout> layouts,
                 std::vector<Match>& matches);
void FindDates(const PasswordText& text, std::vector<Match>& matches);
void FindPhoneNumbers(const PasswordText& text, std::vector<Match>& matches);
void FindEmoji(const PasswordText& text, std::vector<Match>& matches);

} // namespace zorvane::guessing
