// SPDX-License-Identifier: MIT
#pragma once

#include "engine/work/OperationContext.h"
#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <functional>
#include <string>

namespace zorvane {

// Appends the hidden block (hidden secret and header) after the carrier's bytes.
using HiddenBlockWriter = std::function<Status(PosixFile& target, OperationContext& operation)>;

// The part every hide shares: writes a new `targetPath` with the carrier's bytes and
// then what `writeBlock` appends, straight into a new file that replaces the old target
// atomically; the target may be the carrier or the secret. Carrier and an existing
// target are locked meanwhile and must be unchanged when the new target replaces them.
[[nodiscard]] Status WriteHidingTarget(const std::string& carrierPath,
                                       const std::string& targetPath, const EngineContext& context,
                                       OperationContext& operation,
                                       const HiddenBlockWriter& writeBlock);

} // namespace zorvane
