// SPDX-License-Identifier: MIT
#pragma once

#include "engine/embed/SampleCarrier.h"

namespace zorvane::embed {

// An uncompressed BMP of 24 or 32 bits (blue, green and red; a fourth byte is left
// alone) or of 8 bits with a grey palette (index i is grey level i).
[[nodiscard]] Result<std::unique_ptr<SampleCarrier>>
OpenBmpSamples(std::vector<unsigned char> bytes, const std::string& shownPath);

} // namespace zorvane::embed
