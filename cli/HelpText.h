#pragma once

#include <string_view>

namespace zorvane::cli {

// The text of "zorvane-cli --help".
[[nodiscard]] std::string_view HelpText();

} // namespace zorvane::cli
