// SPDX-License-Identifier: MIT
#include "engine/embed/WavSamples.h"

#include "engine/embed/ByteReader.h"
#include "engine/embed/ChangeCosts.h"
#include "engine/embed/PixelPlanes.h"

#include <cstring>

namespace zorvane::embed {
namespace {

constexpr std::uint32_t PcmFormat = 1;
constexpr std::uint32_t ExtensibleFormat = 0xFFFE;

class WavSamples final : public SampleCarrier
{
public:
    WavSamples(std::vector<unsigned char> bytes, std::uint64_t dataOffset, std::size_t frameSize,
               std::size_t sampleSize, PixelPlanes channels)
        : m_bytes(std::move(bytes))
        , m_dataOffset(dataOffset)
        , m_frameSize(frameSize)
        , m_sampleSize(sampleSize)
        , m_channels(channels)
    {
        const int bits = static_cast<int>(8 * m_sampleSize);
        m_range = m_sampleSize == 1 ? SampleRange{0, 255}
                                    : SampleRange{-(1 << (bits - 1)), (1 << (bits - 1)) - 1};
        m_values.resize(m_channels.count());
        for (std::size_t c = 0; c < m_channels.planes; ++c) {
            for (std::size_t f = 0; f < m_channels.width; ++f) {
                m_values[m_channels.index(c, 0, f)] = read(offsetOf(c, f));
            }
        }
    }

    [[nodiscard]] std::vector<float> changeCosts() const override
    {
        return LocalVarianceCosts(m_values, m_channels);
    }

    [[nodiscard]] Status writeTo(PosixFile& output) const override
    {
        std::vector<unsigned char> bytes = m_bytes;
        for (std::size_t c = 0; c < m_channels.planes; ++c) {
            for (std::size_t f = 0; f < m_channels.width; ++f) {
                const auto value = static_cast<std::uint32_t>(m_values[m_channels.index(c, 0, f)]);
                for (std::size_t b = 0; b < m_sampleSize; ++b) {
                    bytes[offsetOf(c, f) + b] = static_cast<unsigned char>(value >> (8 * b));
                }
            }
        }
        return output.write(std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    [[nodiscard]] std::uint64_t offsetOf(std::size_t channel, std::size_t frame) const
    {
        return m_dataOffset + frame * m_frameSize + channel * m_sampleSize;
    }

    // 8-bit samples are unsigned, wider ones signed.
    [[nodiscard]] std::int32_t read(std::uint64_t at) const
    {
        std::uint32_t raw = 0;
        for (std::size_t b = 0; b < m_sampleSize; ++b) {
            raw |= static_cast<std::uint32_t>(m_bytes[at + b]) << (8 * b);
        }
        if (m_sampleSize == 1) {
            return static_cast<std::int32_t>(raw);
        }
        const unsigned shift = 32 - 8 * static_cast<unsigned>(m_sampleSize);
        return static_cast<std::int32_t>(raw << shift) >> shift;
    }

    std::vector<unsigned char> m_bytes;
    std::uint64_t m_dataOffset;
    std::size_t m_frameSize;
    std::size_t m_sampleSize;
    PixelPlanes m_channels;
};

struct Chunk
{
    std::uint64_t offset = 0; // of its data
    std::uint64_t size = 0;
};

} // namespace

Result<std::unique_ptr<SampleCarrier>> OpenWavSamples(std::vector<unsigned char> bytes,
                                                      const std::string& shownPath)
{
    auto refuse = [&](std::string reason) -> Result<std::unique_ptr<SampleCarrier>> {
        return std::unexpected(
            EngineError{ErrorKind::Refused, shownPath, std::move(reason), "Cannot embed in"});
    };
    const std::span<const unsigned char> view(bytes);
    if (!Fits(view, 0, 12) || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return refuse("the file is not a RIFF WAVE file");
    }
    std::optional<Chunk> format;
    std::optional<Chunk> data;
    for (std::uint64_t at = 12; Fits(view, at, 8);) {
        const Chunk chunk{at + 8, *LittleEndianAt(view, at + 4, 4)};
        if (!Fits(view, chunk.offset, chunk.size)) {
            return refuse("a WAVE chunk runs past the end of the file");
        }
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && !format) {
            format = chunk;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && !data) {
            data = chunk;
        }
        at = chunk.offset + chunk.size + (chunk.size & 1);
    }
    if (!format || !data || format->size < 16) {
        return refuse("the WAVE file lacks its format or its data");
    }
    std::uint32_t tag = *LittleEndianAt(view, format->offset, 2);
    const std::uint32_t channels = *LittleEndianAt(view, format->offset + 2, 2);
    const std::uint32_t frameSize = *LittleEndianAt(view, format->offset + 12, 2);
    const std::uint32_t bits = *LittleEndianAt(view, format->offset + 14, 2);
    if (tag == ExtensibleFormat && format->size >= 26) {
        tag = *LittleEndianAt(view, format->offset + 24, 2); // the sub-format's first field
    }
    if (tag != PcmFormat || (bits != 8 && bits != 16 && bits != 24) || channels == 0 ||
        frameSize != channels * (bits / 8)) {
        return refuse("only PCM sound of 8, 16 or 24 bits can carry an embedded secret");
    }
    const PixelPlanes planes{channels, 1, static_cast<std::size_t>(data->size / frameSize)};
    if (planes.count() > MostSamples) {
        return refuse("the sound is too long to embed in");
    }
    return std::make_unique<WavSamples>(std::move(bytes), data->offset, frameSize, bits / 8,
                                        planes);
}

} // namespace zorvane::embed
