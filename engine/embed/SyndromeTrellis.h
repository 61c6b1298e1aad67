// SPDX-License-Identifier: MIT
#pragma once

// Syndrome-trellis codes (Filler, Judas, Fridrich 2011): a message of m bits is the
// syndrome H y of m * w cover bits y, where H has a small h x w submatrix placed down its
// diagonal, one row lower every w columns. The embedder finds, by the Viterbi algorithm
// over the 2^h partial syndromes, the stego bits nearest the cover bits in total cost;
// the reader only multiplies. Long messages are cut in segments of SegmentBits, each an
// independent code, so the trellis's memory stays small.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zorvane::embed {

inline constexpr unsigned TrellisHeight = 7;
inline constexpr std::size_t SegmentBits = 4096;
inline constexpr unsigned NarrowestCode = 2;
inline constexpr unsigned WidestCode = 10;

// Column `k` of the submatrix for codes of width `width`, as an h-bit number whose bit
// r is row r: the first and last rows are set, the middle ones drawn from a fixed rule.
[[nodiscard]] constexpr std::uint32_t SubmatrixColumn(unsigned width, unsigned k)
{
    return 1U | (1U << (TrellisHeight - 1)) | (2U * ((5U + 11U * width + 37U * k) % 32U));
}

// The stego bits of one segment: `cover.size()` is message.size() * width, costs of
// infinity mark bits that must not change. Nothing when no path avoids them.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
EmbedSegment(std::span<const std::uint8_t> cover, std::span<const float> costs,
             std::span<const std::uint8_t> message, unsigned width);

// The message of one segment from its stego bits (message bits * width of them).
[[nodiscard]] std::vector<std::uint8_t> ExtractSegment(std::span<const std::uint8_t> stego,
                                                       unsigned width);

} // namespace zorvane::embed
