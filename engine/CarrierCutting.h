#pragma once

#include "EngineResult.h"
#include "FileSplicing.h"
#include "OperationContext.h"
#include "PosixFile.h"

#include <cstdint>

namespace zorvane {

// The cuts that unhide, change password and clean make in a carrier with a hidden
// block: first the 90-byte header tail, then the hidden secret.

struct HeaderCut
{
    WorkFile u4;  // the carrier without its last 90 bytes
    WorkFile m4x; // those 90 bytes as stored
};

// Creates the u4 and m4x work files and cuts the carrier into them.
[[nodiscard]] Result<HeaderCut> CutOffHeader(const PosixFile& carrier, const EngineContext& context,
                                             OperationContext& operation);

// Creates the h4x work file and cuts u4 into the carrier body (into c4) and the
// enciphered secret, its last `secretSize` bytes (into h4x, returned). u4 is removed
// once cut.
[[nodiscard]] Result<WorkFile> CutOffSecret(WorkFile& u4, std::uint64_t secretSize,
                                            const WorkFile& c4, const EngineContext& context,
                                            OperationContext& operation);

} // namespace zorvane
