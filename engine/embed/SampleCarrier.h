// SPDX-License-Identifier: MIT
#pragma once

// A carrier opened for embedding: the values of its samples (pixels' channels, sound
// samples, or a JPEG's non-zero AC coefficients) as integers, the room each may move in,
// what a change of each costs, and the file again with changed values. Only the sample
// bytes (or the entropy-coded data of a JPEG) of the written file differ from the
// carrier's; every other byte stays as it was.

#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zorvane {

// The values a sample may take after a change of one.
struct SampleRange
{
    std::int32_t lowest = 0;
    std::int32_t highest = 255;
    // JPEG coefficients: a change never makes a zero, so the set of non-zero
    // coefficients, and thus what a reader takes as samples, stays the same.
    bool keepsNonZero = false;

    [[nodiscard]] constexpr bool allows(std::int32_t value) const
    {
        return value >= lowest && value <= highest && !(keepsNonZero && value == 0);
    }
};

class SampleCarrier
{
public:
    virtual ~SampleCarrier() = default;

    // In the carrier's own order; embedding changes them by at most one each.
    [[nodiscard]] std::vector<std::int32_t>& values() { return m_values; }
    [[nodiscard]] const std::vector<std::int32_t>& values() const { return m_values; }
    [[nodiscard]] const SampleRange& range() const { return m_range; }

    // What changing each value by one costs, low where a detector sees it least; a
    // change a format cannot store (a JPEG symbol its Huffman tables lack) is given as
    // +1 or -1 alone through `allowsStep`.
    [[nodiscard]] virtual std::vector<float> changeCosts() const = 0;
    // Whether `values()[index]` may move by `step` (+1 or -1) beyond what the range says.
    [[nodiscard]] virtual bool allowsStep(std::size_t index, int step) const
    {
        (void)index;
        (void)step;
        return true;
    }
    // Writes the whole file with the current values.
    [[nodiscard]] virtual Status writeTo(PosixFile& output) const = 0;

protected:
    std::vector<std::int32_t> m_values;
    SampleRange m_range;
};

// Opens the carrier in `bytes` (the whole file) by its content. Refused, naming
// `shownPath`, for a kind or variant that cannot carry an embedded secret (GIF among
// them) and for a file that does not parse.
[[nodiscard]] Result<std::unique_ptr<SampleCarrier>>
OpenSampleCarrier(std::vector<unsigned char> bytes, const std::string& shownPath);

// Reads a whole carrier; refused above the size embedding takes.
[[nodiscard]] Result<std::vector<unsigned char>> ReadWholeCarrier(const PosixFile& file);

} // namespace zorvane
