// SPDX-License-Identifier: MIT
#pragma once

// Bounds-checked little- and big-endian reads from a carrier's bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zorvane::embed {

// `size` bytes from `offset` lie inside `bytes`, without overflow.
[[nodiscard]] constexpr bool Fits(std::span<const unsigned char> bytes, std::uint64_t offset,
                                  std::uint64_t size)
{
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

[[nodiscard]] inline std::optional<std::uint32_t>
LittleEndianAt(std::span<const unsigned char> bytes, std::uint64_t offset, std::size_t width)
{
    if (!Fits(bytes, offset, width)) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return value;
}

[[nodiscard]] inline std::optional<std::uint32_t>
BigEndian32At(std::span<const unsigned char> bytes, std::uint64_t offset)
{
    if (!Fits(bytes, offset, 4)) {
        return std::nullopt;
    }
    return (static_cast<std::uint32_t>(bytes[offset]) << 24) |
           (static_cast<std::uint32_t>(bytes[offset + 1]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 8) | bytes[offset + 3];
}

} // namespace zorvane::embed
