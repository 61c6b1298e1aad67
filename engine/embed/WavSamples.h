// SPDX-License-Identifier: MIT
#pragma once

#include "engine/embed/SampleCarrier.h"

namespace zorvane::embed {

// A RIFF WAVE file of PCM samples of 8, 16 or 24 bits (plain or extensible format).
[[nodiscard]] Result<std::unique_ptr<SampleCarrier>>
OpenWavSamples(std::vector<unsigned char> bytes, const std::string& shownPath);

} // namespace zorvane::embed
