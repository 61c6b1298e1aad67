// SPDX-License-Identifier: MIT
#include "engine/embed/BmpSamples.h"

#include "engine/embed/ByteReader.h"
#include "engine/embed/ChangeCosts.h"
#include "engine/embed/PixelPlanes.h"

#include <cstdlib>

namespace zorvane::embed {
namespace {

constexpr std::uint64_t InfoHeaderOffset = 14;
constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t BitFields = 3;

class BmpSamples final : public SampleCarrier
{
public:
    BmpSamples(std::vector<unsigned char> bytes, std::uint64_t pixelOffset, std::uint64_t stride,
               std::size_t bytesPerPixel, PixelPlanes planes)
        : m_bytes(std::move(bytes))
        , m_pixelOffset(pixelOffset)
        , m_stride(stride)
        , m_bytesPerPixel(bytesPerPixel)
        , m_planes(planes)
    {
        m_values.resize(m_planes.count());
        for (std::size_t p = 0; p < m_planes.planes; ++p) {
            for (std::size_t row = 0; row < m_planes.height; ++row) {
                for (std::size_t column = 0; column < m_planes.width; ++column) {
                    m_values[m_planes.index(p, row, column)] = m_bytes[offsetOf(p, row, column)];
                }
            }
        }
    }

    [[nodiscard]] std::vector<float> changeCosts() const override
    {
        return HillCosts(m_values, m_planes);
    }

    [[nodiscard]] Status writeTo(PosixFile& output) const override
    {
        std::vector<unsigned char> bytes = m_bytes;
        for (std::size_t p = 0; p < m_planes.planes; ++p) {
            for (std::size_t row = 0; row < m_planes.height; ++row) {
                for (std::size_t column = 0; column < m_planes.width; ++column) {
                    bytes[offsetOf(p, row, column)] =
                        static_cast<unsigned char>(m_values[m_planes.index(p, row, column)]);
                }
            }
        }
        return output.write(std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    [[nodiscard]] std::uint64_t offsetOf(std::size_t plane, std::size_t row,
                                         std::size_t column) const
    {
        return m_pixelOffset + row * m_stride + column * m_bytesPerPixel + plane;
    }

    std::vector<unsigned char> m_bytes;
    std::uint64_t m_pixelOffset;
    std::uint64_t m_stride;
    std::size_t m_bytesPerPixel;
    PixelPlanes m_planes;
};

// Index i of a grey palette is the grey level i, so a change of the index by one is a
// change of the level by one.
bool HasGreyPalette(std::span<const unsigned char> bytes, std::uint64_t paletteOffset,
                    std::uint32_t colours)
{
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint64_t at = paletteOffset + 4 * std::uint64_t{i};
        if (bytes[at] != i || bytes[at + 1] != i || bytes[at + 2] != i) {
            return false;
        }
    }
    return true;
}

} // namespace

Result<std::unique_ptr<SampleCarrier>> OpenBmpSamples(std::vector<unsigned char> bytes,
                                                      const std::string& shownPath)
{
    auto refuse = [&](std::string reason) -> Result<std::unique_ptr<SampleCarrier>> {
        return std::unexpected(
            EngineError{ErrorKind::Refused, shownPath, std::move(reason), "Cannot embed in"});
    };
    const std::span<const unsigned char> view(bytes);
    const auto pixelOffset = LittleEndianAt(view, 10, 4);
    const auto headerSize = LittleEndianAt(view, InfoHeaderOffset, 4);
    if (!pixelOffset || !headerSize || *headerSize < 40 ||
        !Fits(view, InfoHeaderOffset, *headerSize)) {
        return refuse("the BMP header is damaged or of an old kind");
    }
    const auto width = static_cast<std::int32_t>(*LittleEndianAt(view, 18, 4));
    const auto height = static_cast<std::int32_t>(*LittleEndianAt(view, 22, 4));
    const auto bitsPerPixel = *LittleEndianAt(view, 28, 2);
    const auto compression = *LittleEndianAt(view, 30, 4);
    const auto coloursUsed = *LittleEndianAt(view, 46, 4);
    if (width <= 0 || height == 0 || height == INT32_MIN) {
        return refuse("the BMP has no pixels");
    }
    const bool supported =
        (bitsPerPixel == 24 && compression == Uncompressed) ||
        (bitsPerPixel == 32 && (compression == Uncompressed || compression == BitFields)) ||
        (bitsPerPixel == 8 && compression == Uncompressed);
    if (!supported) {
        return refuse("only uncompressed BMP pictures of 24 or 32 bits, or of 8 bits in grey, "
                      "can carry an embedded secret");
    }
    const PixelPlanes planes{bitsPerPixel == 8 ? 1U : 3U,
                             static_cast<std::size_t>(std::abs(std::int64_t{height})),
                             static_cast<std::size_t>(width)};
    const std::uint64_t stride = (std::uint64_t{planes.width} * bitsPerPixel + 31) / 32 * 4;
    if (planes.width > MostSamples || planes.height > MostSamples || planes.count() > MostSamples) {
        return refuse("the picture is too large to embed in");
    }
    if (!Fits(view, *pixelOffset, stride * planes.height)) {
        return refuse("the BMP's pixels run past its end");
    }
    if (bitsPerPixel == 8) {
        const std::uint32_t colours = coloursUsed == 0 ? 256 : coloursUsed;
        const std::uint64_t paletteOffset = InfoHeaderOffset + *headerSize;
        if (colours > 256 || !Fits(view, paletteOffset, 4 * std::uint64_t{colours}) ||
            !HasGreyPalette(view, paletteOffset, colours) || colours < 256) {
            return refuse("an 8-bit BMP carries an embedded secret only with a full grey palette");
        }
    }
    return std::make_unique<BmpSamples>(std::move(bytes), *pixelOffset, stride, bitsPerPixel / 8,
                                        planes);
}

} // namespace zorvane::embed
