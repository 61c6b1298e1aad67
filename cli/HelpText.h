#pragma once

#include "CliArguments.h"

#include <string_view>

namespace zorvane::cli {

// The text of "zorvane-cli --help".
[[nodiscard]] std::string_view HelpText();

// The usage of one command alone, for "zorvane-cli COMMAND --help".
[[nodiscard]] std::string_view CommandHelpText(Command command);

} // namespace zorvane::cli
