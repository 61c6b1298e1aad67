#pragma once

#include "EngineResult.h"
#include "FileSplicing.h"
#include "OperationContext.h"
#include "PosixFile.h"

#include <cstdint>

namespace zorvane {

// The cuts that unhide, change password and clean make in a carrier with a hidden
// block: first the 90-byte header tail, then the hidden secret.

// u4 = the carrier without its last 90 bytes, m4x = those 90 bytes as stored.
[[nodiscard]] Status SplitOffHeader(const PosixFile& carrier, const WorkFile& u4,
                                    const WorkFile& m4x, OperationContext& operation);

// c4 = the carrier body, h4x = the last `secretSize` bytes of u4 (the enciphered secret).
[[nodiscard]] Status SplitOffSecret(const WorkFile& u4, std::uint64_t secretSize,
                                    const WorkFile& c4, const WorkFile& h4x,
                                    OperationContext& operation);

} // namespace zorvane
