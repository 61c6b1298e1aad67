// SPDX-License-Identifier: MIT
#include "engine/zorvane/DisplayText.h"

#include <cstdint>
#include <cstdio>

namespace zorvane {
namespace {

// Unicode's Default_Ignorable_Code_Point list: characters a font draws as nothing
// (zero width spaces and joiners, the soft hyphen, fillers, variation selectors, tags,
// format controls), with which one name can pass for another.
bool IsDefaultIgnorable(char32_t c)
{
    return c == 0x00ad                        // soft hyphen
           || c == 0x034f                     // combining grapheme joiner
           || c == 0x061c                     // Arabic letter mark
           || c == 0x115f || c == 0x1160      // Hangul choseong and jungseong fillers
           || c == 0x17b4 || c == 0x17b5      // Khmer inherent vowels
           || (c >= 0x180b && c <= 0x180f)    // Mongolian variation selectors, vowel separator
           || (c >= 0x200b && c <= 0x200f)    // zero width space, joiners, directional marks
           || (c >= 0x202a && c <= 0x202e)    // embeddings and overrides
           || (c >= 0x2060 && c <= 0x206f)    // word joiner, invisible operators, isolates
           || c == 0x3164 || c == 0xffa0      // Hangul fillers
           || (c >= 0xfe00 && c <= 0xfe0f)    // variation selectors
           || c == 0xfeff                     // zero width no-break space (byte order mark)
           || (c >= 0xfff0 && c <= 0xfff8)    // unassigned, reserved as ignorable
           || (c >= 0x1bca0 && c <= 0x1bca3)  // shorthand format controls
           || (c >= 0x1d173 && c <= 0x1d17a)  // musical beam and phrase controls
           || (c >= 0xe0000 && c <= 0xe0fff); // tags, variation selectors 17 to 256
}

bool IsHiddenCodePoint(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) // C0, DEL, C1
           || c == 0x2028 || c == 0x2029        // line and paragraph separators
           || IsDefaultIgnorable(c);
}

// Decodes one UTF-8 sequence at the start of `bytes`: its code point and length, or a
// length of 0 when it is not well formed (overlong, surrogate, out of range, cut short).
struct Decoded
{
    char32_t codePoint = 0;
    std::size_t length = 0;
};

Decoded DecodeOne(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        codePoint = lead & 0x1f;
        smallest = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        codePoint = lead & 0x0f;
        smallest = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (bytes.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xc0) != 0x80) {
            return {};
        }
        codePoint = (codePoint << 6) | (next & 0x3f);
    }
    if (codePoint < smallest || codePoint > 0x10ffff ||
        (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
        return {};
    }
    return {codePoint, length};
}

void AppendEscape(std::string& text, const char* format, unsigned value)
{
    char escape[12] = {};
    std::snprintf(escape, sizeof escape, format, value);
    text += escape;
}

} // namespace

std::string DisplayText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded decoded = DecodeOne(bytes);
        if (decoded.length == 0) {
            AppendEscape(text, "\\x%02x", static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        if (IsHiddenCodePoint(decoded.codePoint)) {
            AppendEscape(text, decoded.codePoint > 0xffff ? "\\U%08x" : "\\u%04x",
                         static_cast<unsigned>(decoded.codePoint));
        } else {
            text += bytes.substr(0, decoded.length);
        }
        bytes.remove_prefix(decoded.length);
    }
    return text;
}

} // namespace zorvane
