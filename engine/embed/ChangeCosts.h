// SPDX-License-Identifier: MIT
#pragma once

// Content-adaptive costs: a change costs little where the content is busy and much
// where it is smooth, so that the changes hide in texture and noise.

#include "engine/embed/PixelPlanes.h"

#include <cstdint>
#include <vector>

namespace zorvane::embed {

// HILL (Li, Wang, Huang, Ni 2014), per plane: the residual of the 3x3 KB high-pass
// filter, its magnitude averaged over 3x3, inverted, then averaged over 15x15.
[[nodiscard]] std::vector<float> HillCosts(const std::vector<std::int32_t>& values,
                                           const PixelPlanes& planes);

// Sound, per channel (planes of one row): the inverse of the mean magnitude of the
// second difference over 15 samples, so that quiet passages are left alone.
[[nodiscard]] std::vector<float> LocalVarianceCosts(const std::vector<std::int32_t>& values,
                                                    const PixelPlanes& channels);

} // namespace zorvane::embed
