// SPDX-License-Identifier: MIT
#include "engine/password/GuardedCodePoints.h"

#include "engine/memory/SodiumLibrary.h"

#include <algorithm>
#include <sodium.h>

namespace zorvane {
namespace {

constexpr char32_t Replacement = U'\uFFFD';

// The code point at `bytes[at]` and how many bytes it takes; a byte that does not start
// a well-formed sequence is one U+FFFD.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > bytes.size()) {
        return {Replacement, 1};
    }
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {Replacement, 1};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < Least[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return {Replacement, 1};
    }
    return {codePoint, length};
}

// Latin Extended-A pairs an upper-case letter with the lower-case one after it, from an
// even code point in most of the block and from an odd one in two stretches.
char32_t FoldLatinExtendedA(char32_t c)
{
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) {
        return c == 0x130 ? U'i' : c == 0x17F ? U's' : c;
    }
    if (oddUpper) {
        return c % 2 == 1 ? c + 1 : c;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    return c % 2 == 0 ? c + 1 : c;
}

char32_t FoldGreek(char32_t c)
{
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) {
        return c + 0x20;
    }
    switch (c) {
    case 0x386:
        return 0x3AC;
    case 0x388:
    case 0x389:
    case 0x38A:
        return c + 0x25;
    case 0x38C:
        return 0x3CC;
    case 0x38E:
    case 0x38F:
        return c + 0x3F;
    case 0x3C2: // final sigma
        return 0x3C3;
    default:
        return c;
    }
}

char32_t FoldCyrillic(char32_t c)
{
    if (c >= 0x410 && c <= 0x42F) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    if (c == 0x4C0) {
        return 0x4CF;
    }
    const bool evenUpper =
        (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F);
    if (evenUpper) {
        return c % 2 == 0 ? c + 1 : c;
    }
    if (c >= 0x4C1 && c <= 0x4CE) {
        return c % 2 == 1 ? c + 1 : c;
    }
    return c;
}

} // namespace

std::optional<GuardedCodePoints> GuardedCodePoints::Empty(std::size_t capacity)
{
    if (!RequireSodium()) {
        return std::nullopt;
    }
    SodiumBuffer buffer(std::max<std::size_t>(capacity, 1) * sizeof(char32_t));
    if (!buffer.valid()) {
        return std::nullopt;
    }
    return GuardedCodePoints(std::move(buffer));
}

std::optional<GuardedCodePoints> GuardedCodePoints::FromUtf8(std::string_view utf8)
{
    auto text = Empty(utf8.size());
    if (!text) {
        return std::nullopt;
    }
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [codePoint, length] = DecodeUtf8(utf8, at);
        text->append(codePoint);
        at += length;
    }
    return text;
}

bool GuardedCodePoints::operator==(const GuardedCodePoints& other) const
{
    return m_size == other.m_size &&
           sodium_memcmp(begin(), other.begin(), m_size * sizeof(char32_t)) == 0;
}

std::optional<GuardedPassword> GuardedCodePoints::toUtf8() const
{
    std::size_t bytes = 0;
    for (const char32_t codePoint : view()) {
        bytes += Utf8Length(codePoint);
    }
    auto utf8 = GuardedPassword::Blank(bytes);
    if (!utf8) {
        return std::nullopt;
    }
    char* out = utf8->data();
    for (const char32_t codePoint : view()) {
        out = EncodeUtf8(codePoint, out);
    }
    return utf8;
}

std::size_t Utf8Length(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

char* EncodeUtf8(char32_t codePoint, char* out)
{
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
        return out;
    }
    const std::size_t length = Utf8Length(codePoint);
    constexpr unsigned char Lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (std::size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    out[0] = static_cast<char>(Lead[length] | codePoint);
    return out + length;
}

char32_t FoldCase(char32_t c)
{
    if (c < 0x80) {
        return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 0x20;
    }
    if (c == 0xB5) {
        return 0x3BC; // micro sign: Greek mu
    }
    if (c >= 0x100 && c <= 0x17F) {
        return FoldLatinExtendedA(c);
    }
    if (c >= 0x370 && c <= 0x3FF) {
        return FoldGreek(c);
    }
    if (c >= 0x400 && c <= 0x52F) {
        return FoldCyrillic(c);
    }
    return c;
}

bool IsSeparator(char32_t c)
{
    if (c < 0x80) {
        const bool letterOrDigit =
            (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
        return !letterOrDigit;
    }
    return c == 0xA0 || (c >= 0x2000 && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

} // namespace zorvane
