// SPDX-License-Identifier: MIT
#include "engine/zorvane/GuardedPassword.h"

#include "engine/memory/SodiumLibrary.h"

#include <algorithm>
#include <sodium.h>

namespace zorvane {

std::optional<GuardedPassword> GuardedPassword::Blank(std::size_t size)
{
    if (!RequireSodium()) {
        return std::nullopt;
    }
    SodiumBuffer buffer(size + 1);
    if (!buffer.valid()) {
        return std::nullopt;
    }
    std::ranges::fill(buffer.span(), '\0');
    return GuardedPassword(std::move(buffer), size);
}

std::optional<GuardedPassword> GuardedPassword::Copy(std::string_view text)
{
    auto password = Blank(text.size());
    if (password) {
        std::ranges::copy(text, password->data());
    }
    return password;
}

namespace {

// The code point that starts at `text[at]`, and how many units it takes.
std::pair<char32_t, std::size_t> DecodeUtf16(std::u16string_view text, std::size_t at)
{
    const char16_t unit = text[at];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
        return {0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00),
                2};
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        return {0xFFFD, 1};
    }
    return {unit, 1};
}

std::size_t Utf8Length(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

} // namespace

std::optional<GuardedPassword> GuardedPassword::FromUtf16(std::u16string_view text)
{
    std::size_t size = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto [codePoint, units] = DecodeUtf16(text, at);
        size += Utf8Length(codePoint);
        at += units;
    }
    auto password = Blank(size);
    if (!password) {
        return std::nullopt;
    }
    auto* out = reinterpret_cast<unsigned char*>(password->data());
    for (std::size_t at = 0; at < text.size();) {
        auto [codePoint, units] = DecodeUtf16(text, at);
        at += units;
        const std::size_t length = Utf8Length(codePoint);
        if (length == 1) {
            *out++ = static_cast<unsigned char>(codePoint);
            continue;
        }
        constexpr unsigned char Lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        for (std::size_t i = length - 1; i > 0; --i) {
            out[i] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
            codePoint >>= 6;
        }
        out[0] = static_cast<unsigned char>(Lead[length] | codePoint);
        out += length;
    }
    return password;
}

bool GuardedPassword::operator==(const GuardedPassword& other) const
{
    // Constant time, so that comparing a typed retype tells nothing by its timing.
    return m_size == other.m_size && sodium_memcmp(c_str(), other.c_str(), m_size) == 0;
}

void WipeBytes(void* data, std::size_t size)
{
    sodium_memzero(data, size);
}

Status RefuseEmptyPassword(const GuardedPassword& password, const std::string& path)
{
    if (password.empty()) {
        return std::unexpected(EngineError{ErrorKind::Refused, path, "the password is empty"});
    }
    return {};
}

} // namespace zorvane
