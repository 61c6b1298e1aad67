// SPDX-License-Identifier: MIT
#pragma once

// A password as code points for the guessing models, in guarded memory like the
// password itself, with the case folding and separators they go by.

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

// How many bytes UTF-8 takes for `codePoint`.
[[nodiscard]] std::size_t Utf8Length(char32_t codePoint);

// Writes `codePoint` as UTF-8 at `out`; returns the end of what it wrote.
char* EncodeUtf8(char32_t codePoint, char* out);

// The lower-case form of a letter in the Latin, Greek and Cyrillic scripts (Unicode's
// simple case folding of those blocks); any other code point as it is.
[[nodiscard]] char32_t FoldCase(char32_t codePoint);

// Spaces, ASCII punctuation and symbols, and the general punctuation block: what people
// put between the words of a passphrase.
[[nodiscard]] bool IsSeparator(char32_t codePoint);

} // namespace zorvane
