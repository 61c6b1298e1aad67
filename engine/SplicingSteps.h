// SPDX-License-Identifier: MIT
#pragma once

// The splicing and cipher helpers on files that the operation has already opened, so
// that each operation decides how every file is opened (work files never through a
// symbolic link) and all writes count against the operation's own write budget.

#include "EngineResult.h"
#include "OperationContext.h"
#include "PosixFile.h"

#include <cstdint>
#include <string_view>

namespace zorvane {

[[nodiscard]] Status JoinFiles(const PosixFile& first, const PosixFile& second, PosixFile& output,
                               OperationContext& operation);

// Without a head file only the tail is written.
[[nodiscard]] Status SplitFile(const PosixFile& source, PosixFile* head, PosixFile& tail,
                               std::uint64_t n, OperationContext& operation);

// Copies the whole of `source` to `output`.
[[nodiscard]] Status CopyWholeFile(const PosixFile& source, PosixFile& output,
                                   OperationContext& operation);

[[nodiscard]] Status PayloadCipher(const PosixFile& input, std::string_view key, PosixFile& output,
                                   OperationContext& operation);

} // namespace zorvane
