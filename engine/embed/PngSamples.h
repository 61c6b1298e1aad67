// SPDX-License-Identifier: MIT
#pragma once

#include "engine/embed/SampleCarrier.h"

namespace zorvane::embed {

// A PNG of 8 or 16 bits in grey, RGB or RGBA (alpha left alone), read through libpng.
// The written file keeps every chunk but the image data byte for byte, in its place;
// the image data is compressed anew, losslessly.
[[nodiscard]] Result<std::unique_ptr<SampleCarrier>>
OpenPngSamples(std::vector<unsigned char> bytes, const std::string& shownPath);

} // namespace zorvane::embed
