// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace zorvane::embed {

// Samples laid out as `planes` planes (colour channels, or a sound's channels) of
// `height` rows of `width` samples each: value (plane * height + row) * width + column.
struct PixelPlanes
{
    std::size_t planes = 0;
    std::size_t height = 0;
    std::size_t width = 0;

    [[nodiscard]] constexpr std::size_t count() const { return planes * height * width; }
    [[nodiscard]] constexpr std::size_t index(std::size_t plane, std::size_t row,
                                              std::size_t column) const
    {
        return (plane * height + row) * width + column;
    }
};

// Samples above this many (a 44-megapixel colour picture, or 25 minutes of stereo
// sound at 44.1 kHz) are refused: a carrier is held in memory as 32-bit values, with a
// cost and a place in the order for each, some 12 bytes a sample.
inline constexpr std::size_t MostSamples = std::size_t{1} << 27;

} // namespace zorvane::embed
