// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>

namespace zorvane::cli {

// The whole front end: parses `arguments` (without the program name), runs the
// command, prints its outcome and returns the process's exit status.
[[nodiscard]] int RunCli(std::span<const std::string> arguments);

} // namespace zorvane::cli
