#pragma once

#include "CliFailure.h"
#include "CommandSession.h"

#include <string>

namespace zorvane::cli {

// Runs "zorvane-cli info": the hidden secret's name, size and format as
// "key: value" lines. Reads the carrier only.
[[nodiscard]] CliResult<std::string> RunInfoCommand(CommandSession& session);

} // namespace zorvane::cli
