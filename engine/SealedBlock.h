// SPDX-License-Identifier: MIT
#pragma once

// A sealed secret is stored as an ordinary hidden block, so finding, nesting and
// cleaning blocks stay one code path: the block's secret is the sealed envelope, under
// one neutral name that every sealed file shares.

#include "BlockStream.h"
#include "HideHeader.h"

#include <string>
#include <string_view>

namespace zorvane {

inline constexpr std::string_view SealedBlockName = "sealed";

// Key of the outer XOR layer of every sealed block; see SealedBlock.cpp.
[[nodiscard]] std::string_view SealedBlockKey();

// Passes envelope bytes through the outer XOR layer; its own inverse.
[[nodiscard]] BlockTransform SealedBlockTransform();

[[nodiscard]] bool IsSealedBlock(const HideHeader& header);

} // namespace zorvane
