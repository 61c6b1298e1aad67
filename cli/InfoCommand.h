// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"
#include "CommandSession.h"

#include <string>

namespace zorvane::cli {

// Runs "zorvane-cli info": the hidden secret's name, size and format, whether its
// integrity was checked, and a sealed block's password hashing limits, as "key: value"
// lines. Reads the carrier only; a sealed block must authenticate in every chunk.
[[nodiscard]] CliResult<std::string> RunInfoCommand(CommandSession& session);

} // namespace zorvane::cli
