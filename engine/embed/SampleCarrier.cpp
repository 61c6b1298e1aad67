// SPDX-License-Identifier: MIT
#include "engine/embed/SampleCarrier.h"

#include "engine/embed/BmpSamples.h"
#include "engine/embed/JpegSamples.h"
#include "engine/embed/PngSamples.h"
#include "engine/embed/WavSamples.h"

#include <cstring>

namespace zorvane {
namespace {

// A carrier is held in memory while its samples are changed; a 12-megapixel BMP or a
// long WAV takes well under this.
constexpr std::uint64_t LargestCarrier = std::uint64_t{1} << 30;

bool StartsWith(const std::vector<unsigned char>& bytes, std::string_view magic,
                std::size_t offset = 0)
{
    return bytes.size() >= offset + magic.size() &&
           std::memcmp(bytes.data() + offset, magic.data(), magic.size()) == 0;
}

} // namespace

Result<std::unique_ptr<SampleCarrier>> OpenSampleCarrier(std::vector<unsigned char> bytes,
                                                         const std::string& shownPath)
{
    if (StartsWith(bytes, "BM")) {
        return embed::OpenBmpSamples(std::move(bytes), shownPath);
    }
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) {
        return embed::OpenWavSamples(std::move(bytes), shownPath);
    }
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) {
        return embed::OpenPngSamples(std::move(bytes), shownPath);
    }
    if (StartsWith(bytes, "\xFF\xD8\xFF")) {
        return embed::OpenJpegSamples(std::move(bytes), shownPath);
    }
    const std::string reason = StartsWith(bytes, "GIF8")
                                   ? "a GIF picture cannot carry an embedded secret"
                                   : "only BMP, PNG and JPEG pictures and WAV sounds can carry "
                                     "an embedded secret";
    return std::unexpected(EngineError{ErrorKind::Refused, shownPath, reason, "Cannot embed in"});
}

Result<std::vector<unsigned char>> ReadWholeCarrier(const PosixFile& file)
{
    const auto size = file.size();
    if (!size) {
        return std::unexpected(size.error());
    }
    if (*size > LargestCarrier) {
        return std::unexpected(EngineError{ErrorKind::Refused, file.displayPath(),
                                           "the file is too large to embed in", "Cannot embed in"});
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(*size));
    if (auto read = file.readAt(0, std::span(reinterpret_cast<char*>(bytes.data()), bytes.size()));
        !read) {
        return std::unexpected(read.error());
    }
    return bytes;
}

} // namespace zorvane
