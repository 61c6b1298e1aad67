// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"

#include <string_view>

namespace zorvane::cli {

// Writes `text` to standard output and flushes it. A failed write (a full disk, a
// closed pipe) is a file error, so that a script never takes lost output for success.
[[nodiscard]] CliResult<void> WriteStandardOutput(std::string_view text);

// The failure for a write to standard output that failed with `error` (an errno).
[[nodiscard]] CliFailure StandardOutputFailure(int error);

} // namespace zorvane::cli
