// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"
#include "CommandSession.h"

#include <string>

namespace zorvane::cli {

// Runs "zorvane-cli passwd"; returns the line to show on success.
[[nodiscard]] CliResult<std::string> RunPasswdCommand(CommandSession& session);

} // namespace zorvane::cli
