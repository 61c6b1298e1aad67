// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1String>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorvane {

// A text put together while compiling from literal pieces and numbers, so that a
// user text can name a rule's limits from the constants that enforce them.
class ComposedText
{
public:
    template<typename... Parts>
    static consteval ComposedText Of(Parts... parts)
    {
        ComposedText text;
        (text.append(parts), ...);
        return text;
    }

    [[nodiscard]] constexpr QLatin1String latin1() const
    {
        return QLatin1String(m_chars.data(), static_cast<qsizetype>(m_length));
    }

private:
    static constexpr std::size_t Room = 256;

    constexpr void append(std::string_view piece)
    {
        for (const char c : piece) {
            m_chars.at(m_length++) = c;
        }
    }
    constexpr void append(std::uint64_t number)
    {
        std::array<char, 20> digits{};
        std::size_t count = 0;
        do {
            digits.at(count++) = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count > 0) {
            m_chars.at(m_length++) = digits.at(--count);
        }
    }

    std::array<char, Room> m_chars{};
    std::size_t m_length = 0;
};

} // namespace zorvane
