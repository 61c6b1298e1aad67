// SPDX-License-Identifier: MIT
#include "GuardedPassword.h"

#include "SodiumLibrary.h"

#include <algorithm>
#include <sodium.h>

namespace zorvane {

// Allocates one byte more than size and zero-fills the whole buffer, so a write of size bytes
// still leaves a trailing zero. Fails when libsodium cannot start or the guarded allocation fails.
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
        // Writes exactly text.size() bytes, leaving the extra zero byte in place.
        std::ranges::copy(text, password->data());
    }
    return password;
}

bool GuardedPassword::operator==(const GuardedPassword& other) const
{
    // Constant time, so that comparing a typed retype tells nothing by its timing.
    return m_size == other.m_size && sodium_memcmp(c_str(), other.c_str(), m_size) == 0;
}

void WipeString(std::string& text)
{
    sodium_memzero(text.data(), text.size());
    text.clear();
}

} // namespace zorvane
