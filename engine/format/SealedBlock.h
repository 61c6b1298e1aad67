// SPDX-License-Identifier: MIT
#pragma once

// Sealed blocks of versions 1 and 2 are stored as ordinary hidden blocks: the block's
// secret is the sealed envelope, under one neutral name that every such file shares,
// and a public XOR key. Readers still look for them; new blocks are of version 3
// (SealedVersion3.h), which has no such outer layer.

#include "engine/format/HideHeader.h"
#include "engine/io/BufferedCopy.h"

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
