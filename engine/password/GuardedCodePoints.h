// SPDX-License-Identifier: MIT
#pragma once

// The simpler forms a guesser tries before the password itself: without separators and
// case, with a repeated part typed once, with a run such as abcde cut to its first two
// characters. A form is as secret as the password, so every one lives in guarded memory.

#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace zorvane {

// A password's characters as Unicode code points in guarded memory. Bytes that are not
// UTF-8 become U+FFFD each.
class GuardedCodePoints
{
public:
    // Nothing when guarded memory could not be had.
    [[nodiscard]] static std::optional<GuardedCodePoints> FromUtf8(std::string_view utf8);

    [[nodiscard]] std::span<const char32_t> view() const { return {begin(), m_size}; }
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] bool operator==(const GuardedCodePoints& other) const;

    // The form as UTF-8 for the estimate; nothing when guarded memory could not be had.
    [[nodiscard]] std::optional<GuardedPassword> toUtf8() const;

    // Room for `capacity` code points, none held yet.
    [[nodiscard]] static std::optional<GuardedCodePoints> Empty(std::size_t capacity);
    void append(char32_t codePoint) { begin()[m_size++] = codePoint; }

private:
    explicit GuardedCodePoints(SodiumBuffer buffer)
        : m_buffer(std::move(buffer))
    {}
    // sodium_malloc places a block whose size is a multiple of 4 on a 4-byte boundary.
    [[nodiscard]] char32_t* begin() const { return reinterpret_cast<char32_t*>(m_buffer.data()); }

    SodiumBuffer m_buffer;
    std::size_t m_size = 0;
};

// The lower-case form of a letter in the Latin, Greek and Cyrillic scripts (Unicode's
// simple case folding of those blocks); any other code point as it is.
[[nodiscard]] char32_t FoldCase(char32_t codePoint);

// Spaces, ASCII punctuation and symbols, and the general punctuation block: what people
// put between the words of a passphrase.
[[nodiscard]] bool IsSeparator(char32_t codePoint);

// Case folded, separators removed: "Dragon-dragon" becomes "dragondragon".
[[nodiscard]] std::optional<GuardedCodePoints>
FoldedWithoutSeparators(const GuardedCodePoints& text);

// Every part that follows itself at once is kept once, a cut-off last copy too:
// "dragondragon1" becomes "dragon1", "aaaa" becomes "a", "abcabcab" becomes "abc".
[[nodiscard]] std::optional<GuardedCodePoints> RepeatsCollapsed(const GuardedCodePoints& text);

// Every run of three or more characters that climb or fall by the same step of at most
// three is cut to its first two: "abcdefghij" becomes "ab", "x2468" becomes "x24".
[[nodiscard]] std::optional<GuardedCodePoints> RunsCollapsed(const GuardedCodePoints& text);

// How many different characters the text holds.
[[nodiscard]] std::size_t DistinctCharacters(const GuardedCodePoints& text);

} // namespace zorvane
