// SPDX-License-Identifier: MIT
#include "EmbeddingCarriers.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace zorvane::test {
namespace {

// Texture: a gradient with noise from a fixed generator, so runs repeat.
class Texture
{
public:
    int at(int x, int y, int channel, int highest)
    {
        m_state = m_state * 1103515245U + 12345U;
        const int noise = static_cast<int>((m_state >> 16) % 48U);
        const int value = (x * 5 + y * 3 + channel * 40) % (highest / 2) + noise + highest / 8;
        return value > highest ? highest : value;
    }

private:
    std::uint32_t m_state = 7;
};

void PutLittle(std::string& bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

std::string MakeBmp(int bitsPerPixel, int width, int height)
{
    const int bytesPerPixel = bitsPerPixel / 8;
    const int stride = (width * bitsPerPixel + 31) / 32 * 4;
    const int palette = bitsPerPixel == 8 ? 256 * 4 : 0;
    const int pixelOffset = 14 + 40 + palette;
    std::string bytes = "BM";
    PutLittle(bytes, static_cast<std::uint32_t>(pixelOffset + stride * height), 4);
    PutLittle(bytes, 0, 4);
    PutLittle(bytes, static_cast<std::uint32_t>(pixelOffset), 4);
    PutLittle(bytes, 40, 4);
    PutLittle(bytes, static_cast<std::uint32_t>(width), 4);
    PutLittle(bytes, static_cast<std::uint32_t>(height), 4);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, static_cast<std::uint32_t>(bitsPerPixel), 2);
    PutLittle(bytes, 0, 4);
    PutLittle(bytes, static_cast<std::uint32_t>(stride * height), 4);
    PutLittle(bytes, 2835, 4);
    PutLittle(bytes, 2835, 4);
    PutLittle(bytes, 0, 4);
    PutLittle(bytes, 0, 4);
    for (int i = 0; i < palette / 4; ++i) {
        PutLittle(bytes, static_cast<std::uint32_t>(i * 0x010101), 4);
    }
    Texture texture;
    for (int y = 0; y < height; ++y) {
        std::string row(static_cast<std::size_t>(stride), '\x5A'); // padding stays as it is
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < bytesPerPixel; ++c) {
                row[static_cast<std::size_t>(x * bytesPerPixel + c)] =
                    static_cast<char>(c == 3 ? 0xFF : texture.at(x, y, c, 255));
            }
        }
        bytes += row;
    }
    return bytes;
}

std::string MakeWav(int bitsPerSample, int channels, int frames)
{
    const int sampleSize = bitsPerSample / 8;
    const int dataSize = frames * channels * sampleSize;
    std::string body = "WAVE";
    body += "fmt ";
    PutLittle(body, 16, 4);
    PutLittle(body, 1, 2);
    PutLittle(body, static_cast<std::uint32_t>(channels), 2);
    PutLittle(body, 8000, 4);
    PutLittle(body, static_cast<std::uint32_t>(8000 * channels * sampleSize), 4);
    PutLittle(body, static_cast<std::uint32_t>(channels * sampleSize), 2);
    PutLittle(body, static_cast<std::uint32_t>(bitsPerSample), 2);
    body += "LIST";
    PutLittle(body, 14, 4);
    body += "INFOISFT";
    PutLittle(body, 2, 4);
    body += std::string("z\0", 2);
    body += "data";
    PutLittle(body, static_cast<std::uint32_t>(dataSize), 4);
    Texture texture;
    const int highest = (1 << (bitsPerSample - 1)) - 1;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            int value = texture.at(f % 97, f / 97, c, highest) - highest / 2;
            if (bitsPerSample == 8) {
                value += 128;
            }
            PutLittle(body, static_cast<std::uint32_t>(value), sampleSize);
        }
    }
    if (dataSize % 2 != 0) {
        body.push_back('\0');
    }
    std::string bytes = "RIFF";
    PutLittle(bytes, static_cast<std::uint32_t>(body.size()), 4);
    return bytes + body;
}

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}

void FlushNothing(png_structp) {}

// Kept apart so that nothing lives across libpng's long jump but the arguments.
bool WritePngStream(png_structp png, png_infop info, int width, int height, int bitDepth,
                    int colourType, png_bytepp rows, std::string& bytes)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, &bytes, AppendToString, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("kept as it is");
    png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_byte name[5] = "zrVt";
    png_byte data[4] = {1, 2, 3, 4};
    png_write_chunk(png, name, data, sizeof data);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::string MakePng(int bitDepth, int channels, int width, int height)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int colourType = channels == 1   ? PNG_COLOR_TYPE_GRAY
                           : channels == 3 ? PNG_COLOR_TYPE_RGB
                                           : PNG_COLOR_TYPE_RGB_ALPHA;
    const int sampleBytes = bitDepth / 8;
    const int highest = (1 << bitDepth) - 1;
    std::vector<unsigned char> pixels(
        static_cast<std::size_t>(width * height * channels * sampleBytes));
    Texture texture;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int value = c == 3 ? highest : texture.at(x, y, c, highest);
                unsigned char* at = pixels.data() + ((y * width + x) * channels + c) * sampleBytes;
                if (bitDepth == 16) {
                    at[0] = static_cast<unsigned char>(value >> 8);
                    at[1] = static_cast<unsigned char>(value);
                } else {
                    at[0] = static_cast<unsigned char>(value);
                }
            }
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            pixels.data() + static_cast<std::size_t>(y * width * channels * sampleBytes);
    }
    if (!WritePngStream(png, info, width, height, bitDepth, colourType, rows.data(), bytes)) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to write a test picture");
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

namespace {

std::string CompressJpeg(int components, int width, int height, bool progressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    jpeg_mem_dest(&info, &output, &outputSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    const char comment[] = "kept as it is";
    jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(comment), sizeof comment);
    const char exif[] = "Exif\0\0made up";
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif), sizeof exif);
    Texture texture;
    std::vector<unsigned char> row(static_cast<std::size_t>(width * components));
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                row[static_cast<std::size_t>(x * components + c)] =
                    static_cast<unsigned char>(texture.at(x, y, c, 255));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(output), outputSize);
    std::free(output);
    return bytes;
}

} // namespace

std::string MakeJpeg(int components, int width, int height)
{
    return CompressJpeg(components, width, height, false);
}

std::string MakeProgressiveJpeg(int width, int height)
{
    return CompressJpeg(3, width, height, true);
}

} // namespace zorvane::test
