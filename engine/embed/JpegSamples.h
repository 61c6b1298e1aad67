// SPDX-License-Identifier: MIT
#pragma once

#include "engine/embed/SampleCarrier.h"

namespace zorvane::embed {

// A sequential JPEG of 8 bits with Huffman coding and a single scan, through
// libjpeg-turbo's coefficient API: its samples are the non-zero AC coefficients, and the
// picture is never decoded to pixels. The written file is the carrier's bytes with the
// entropy-coded data alone coded anew, under the carrier's own Huffman tables.
[[nodiscard]] Result<std::unique_ptr<SampleCarrier>>
OpenJpegSamples(std::vector<unsigned char> bytes, const std::string& shownPath);

} // namespace zorvane::embed
