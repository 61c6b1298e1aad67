// SPDX-License-Identifier: MIT
#pragma once

#include "CliArguments.h"

#include <string>

namespace zorvane::cli {

// The text of "zorvane-cli --help".
[[nodiscard]] std::string HelpText();

// The usage of one command alone, for "zorvane-cli COMMAND --help".
[[nodiscard]] std::string CommandHelpText(Command command);

} // namespace zorvane::cli
