// SPDX-License-Identifier: MIT
#include "engine/embed/PngSamples.h"

#include "engine/embed/ByteReader.h"
#include "engine/embed/ChangeCosts.h"
#include "engine/embed/PixelPlanes.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <png.h>

namespace zorvane::embed {
namespace {

constexpr std::array<unsigned char, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t LongestChunk = 0x7FFFFFFF;

struct ImageShape
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    std::size_t channels = 0;
    std::size_t rowBytes = 0;
};

// libpng reports errors through a long jump; nothing with a destructor is made between
// a setjmp and the calls that may jump back to it.
struct PngFailure
{
    char message[160] = {};
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct MemoryInput
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep into, png_size_t count)
{
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > input->size - input->position) {
        png_error(png, "the PNG ends early");
    }
    std::memcpy(into, input->data + input->position, count);
    input->position += count;
}

struct MemoryOutput
{
    unsigned char* data = nullptr;
    std::size_t capacity = 0;
    std::size_t size = 0;
};

void WriteToMemory(png_structp png, png_bytep from, png_size_t count)
{
    auto* output = static_cast<MemoryOutput*>(png_get_io_ptr(png));
    if (count > output->capacity - output->size) {
        png_error(png, "the compressed picture does not fit its buffer");
    }
    std::memcpy(output->data + output->size, from, count);
    output->size += count;
}

void FlushNothing(png_structp) {}

bool Supported(const ImageShape& shape)
{
    const bool depth = shape.bitDepth == 8 || shape.bitDepth == 16;
    const bool colour = shape.colourType == PNG_COLOR_TYPE_GRAY ||
                        shape.colourType == PNG_COLOR_TYPE_RGB ||
                        shape.colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    return depth && colour;
}

// Decodes `bytes` into `pixels`, rows one after another. Empty `failure->message` and
// false for a kind of PNG that cannot carry a secret.
bool DecodePng(std::span<const unsigned char> bytes, ImageShape& shape,
               std::vector<unsigned char>& pixels, std::vector<png_bytep>& rows,
               PngFailure& failure)
{
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    MemoryInput input{bytes.data(), bytes.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, ReadFromMemory);
    png_read_info(png, info);
    png_get_IHDR(png, info, &shape.width, &shape.height, &shape.bitDepth, &shape.colourType,
                 &shape.interlace, nullptr, nullptr);
    shape.channels = png_get_channels(png, info);
    const std::uint64_t samples = std::uint64_t{shape.width} * shape.height * shape.channels;
    if (!Supported(shape) || samples > MostSamples) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (shape.interlace != PNG_INTERLACE_NONE) {
        png_set_interlace_handling(png);
    }
    png_read_update_info(png, info);
    shape.rowBytes = png_get_rowbytes(png, info);
    pixels.resize(shape.rowBytes * shape.height);
    rows.resize(shape.height);
    for (std::size_t row = 0; row < shape.height; ++row) {
        rows[row] = pixels.data() + row * shape.rowBytes;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// A whole PNG stream of `rows` in `shape`, with no chunk but IHDR, IDAT and IEND.
bool EncodePng(const ImageShape& shape, png_bytep* rows, MemoryOutput& output, PngFailure& failure)
{
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, shape.width, shape.height, shape.bitDepth, shape.colourType,
                 shape.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (shape.interlace != PNG_INTERLACE_NONE) {
        png_set_interlace_handling(png);
    }
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Where the image data chunks stand in a PNG's bytes: [begin, end) holds all of them,
// one after another.
struct DataChunks
{
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

std::optional<DataChunks> FindDataChunks(std::span<const unsigned char> bytes)
{
    if (!Fits(bytes, 0, Signature.size()) ||
        !std::equal(Signature.begin(), Signature.end(), bytes.begin())) {
        return std::nullopt;
    }
    std::optional<DataChunks> found;
    bool dataEnded = false;
    for (std::uint64_t at = Signature.size();;) {
        const auto length = BigEndian32At(bytes, at);
        if (!length || *length > LongestChunk || !Fits(bytes, at + 8, std::uint64_t{*length} + 4)) {
            return std::nullopt;
        }
        const std::uint64_t next = at + 12 + *length;
        const bool isData = std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0;
        if (isData && dataEnded) {
            return std::nullopt; // image data split by another chunk
        }
        if (isData) {
            found = found ? DataChunks{found->begin, next} : DataChunks{at, next};
        } else if (found) {
            dataEnded = true;
        }
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) {
            return found;
        }
        at = next;
    }
}

class PngSamples final : public SampleCarrier
{
public:
    PngSamples(std::vector<unsigned char> bytes, DataChunks data, ImageShape shape,
               std::vector<unsigned char> pixels)
        : m_bytes(std::move(bytes))
        , m_data(data)
        , m_shape(shape)
        , m_pixels(std::move(pixels))
        , m_planes{shape.colourType == PNG_COLOR_TYPE_GRAY ? 1U : 3U, shape.height, shape.width}
    {
        m_range = SampleRange{0, shape.bitDepth == 16 ? 65535 : 255};
        m_values.resize(m_planes.count());
        forEachSample(m_pixels.data(), [&](std::size_t index, const unsigned char* at) {
            m_values[index] = m_shape.bitDepth == 16 ? (at[0] << 8) | at[1] : at[0];
        });
    }

    [[nodiscard]] std::vector<float> changeCosts() const override
    {
        return HillCosts(m_values, m_planes);
    }

    [[nodiscard]] Status writeTo(PosixFile& output) const override
    {
        std::vector<unsigned char> pixels = m_pixels;
        std::vector<png_bytep> rows(m_shape.height);
        for (std::size_t row = 0; row < m_shape.height; ++row) {
            rows[row] = pixels.data() + row * m_shape.rowBytes;
        }
        forEachSample(pixels.data(), [&](std::size_t index, unsigned char* target) {
            const auto value = static_cast<std::uint32_t>(m_values[index]);
            if (m_shape.bitDepth == 16) {
                target[0] = static_cast<unsigned char>(value >> 8);
                target[1] = static_cast<unsigned char>(value);
            } else {
                target[0] = static_cast<unsigned char>(value);
            }
        });
        // zlib's bound for stored blocks, with room for the filter bytes and chunks.
        std::vector<unsigned char> stream(pixels.size() + pixels.size() / 8 + m_shape.height * 8 +
                                          4096);
        MemoryOutput encoded{stream.data(), stream.size(), 0};
        PngFailure failure;
        if (!EncodePng(m_shape, rows.data(), encoded, failure)) {
            return std::unexpected(EngineError{ErrorKind::Refused, output.displayPath(),
                                               failure.message, "Cannot write"});
        }
        const auto chunks = FindDataChunks(std::span(stream.data(), encoded.size));
        if (!chunks) {
            return std::unexpected(EngineError{ErrorKind::Refused, output.displayPath(),
                                               "libpng wrote no image data", "Cannot write"});
        }
        auto bytes = [](const unsigned char* from, std::uint64_t count) {
            return std::span(reinterpret_cast<const char*>(from), static_cast<std::size_t>(count));
        };
        if (auto head = output.write(bytes(m_bytes.data(), m_data.begin)); !head) {
            return head;
        }
        if (auto data =
                output.write(bytes(stream.data() + chunks->begin, chunks->end - chunks->begin));
            !data) {
            return data;
        }
        return output.write(bytes(m_bytes.data() + m_data.end, m_bytes.size() - m_data.end));
    }

private:
    // Visits the colour samples (alpha excluded) with their index among the values.
    template<typename Byte, typename Visit>
    void forEachSample(Byte* pixels, Visit visit) const
    {
        const std::size_t sampleBytes = m_shape.bitDepth / 8;
        for (std::size_t row = 0; row < m_planes.height; ++row) {
            Byte* line = pixels + row * m_shape.rowBytes;
            for (std::size_t column = 0; column < m_planes.width; ++column) {
                for (std::size_t p = 0; p < m_planes.planes; ++p) {
                    visit(m_planes.index(p, row, column),
                          line + (column * m_shape.channels + p) * sampleBytes);
                }
            }
        }
    }

    std::vector<unsigned char> m_bytes;
    DataChunks m_data;
    ImageShape m_shape;
    std::vector<unsigned char> m_pixels;
    PixelPlanes m_planes;
};

} // namespace

Result<std::unique_ptr<SampleCarrier>> OpenPngSamples(std::vector<unsigned char> bytes,
                                                      const std::string& shownPath)
{
    auto refuse = [&](std::string reason) -> Result<std::unique_ptr<SampleCarrier>> {
        return std::unexpected(
            EngineError{ErrorKind::Refused, shownPath, std::move(reason), "Cannot embed in"});
    };
    const auto data = FindDataChunks(bytes);
    if (!data) {
        return refuse("the PNG's chunks are damaged");
    }
    ImageShape shape;
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    PngFailure failure;
    if (!DecodePng(bytes, shape, pixels, rows, failure)) {
        if (failure.message[0] != '\0') {
            return refuse(std::string("the PNG is damaged: ") + failure.message);
        }
        return refuse("only PNG pictures of 8 or 16 bits in grey, RGB or RGBA can carry an "
                      "embedded secret");
    }
    return std::make_unique<PngSamples>(std::move(bytes), *data, shape, std::move(pixels));
}

} // namespace zorvane::embed
