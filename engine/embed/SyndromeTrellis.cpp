// SPDX-License-Identifier: MIT
#include "engine/embed/SyndromeTrellis.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zorvane::embed {
namespace {

constexpr std::size_t States = std::size_t{1} << TrellisHeight;
constexpr float Unreachable = std::numeric_limits<float>::infinity();

} // namespace

std::optional<std::vector<std::uint8_t>> EmbedSegment(std::span<const std::uint8_t> cover,
                                                      std::span<const float> costs,
                                                      std::span<const std::uint8_t> message,
                                                      unsigned width)
{
    const std::size_t columns = message.size() * width;
    // Per column and state: whether the cheapest way into the state set the stego bit.
    std::vector<std::uint8_t> chose(columns * States);
    std::array<float, States> cost{};
    std::array<float, States> next{};
    cost.fill(Unreachable);
    cost[0] = 0;
    for (std::size_t row = 0; row < message.size(); ++row) {
        for (unsigned k = 0; k < width; ++k) {
            const std::size_t column = row * width + k;
            const std::uint32_t h = SubmatrixColumn(width, k);
            const float keep0 = cover[column] == 0 ? 0.0F : costs[column];
            const float keep1 = cover[column] == 1 ? 0.0F : costs[column];
            std::uint8_t* path = chose.data() + column * States;
            for (std::size_t state = 0; state < States; ++state) {
                const float without = cost[state] + keep0;
                const float with = cost[state ^ h] + keep1;
                const bool set = with < without;
                next[state] = set ? with : without;
                path[state] = set ? 1 : 0;
            }
            cost = next;
        }
        // The row leaves the window: only states whose lowest bit is the message bit
        // go on, shifted down by one.
        for (std::size_t state = 0; state < States / 2; ++state) {
            next[state] = cost[(state << 1) | message[row]];
        }
        std::fill(next.begin() + States / 2, next.end(), Unreachable);
        cost = next;
    }
    const auto best = std::ranges::min_element(cost);
    if (*best == Unreachable) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> stego(columns);
    auto state = static_cast<std::size_t>(best - cost.begin());
    for (std::size_t row = message.size(); row-- > 0;) {
        state = ((state << 1) | message[row]) & (States - 1);
        for (unsigned k = width; k-- > 0;) {
            const std::size_t column = row * width + k;
            stego[column] = chose[column * States + state];
            if (stego[column] != 0) {
                state ^= SubmatrixColumn(width, k);
            }
        }
    }
    return stego;
}

std::vector<std::uint8_t> ExtractSegment(std::span<const std::uint8_t> stego, unsigned width)
{
    std::vector<std::uint8_t> message(stego.size() / width);
    std::uint32_t syndrome = 0;
    for (std::size_t row = 0; row < message.size(); ++row) {
        for (unsigned k = 0; k < width; ++k) {
            if (stego[row * width + k] != 0) {
                syndrome ^= SubmatrixColumn(width, k);
            }
        }
        message[row] = static_cast<std::uint8_t>(syndrome & 1U);
        syndrome >>= 1;
    }
    return message;
}

} // namespace zorvane::embed
