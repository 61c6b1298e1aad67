// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorvane::cli::test {

struct CliOutcome
{
    int exitCode = -1; // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

struct CliLaunch
{
    std::vector<std::string> arguments; // after the program name
    std::string stdinText;
    // Largest file the process may write, as a full disk would stop it.
    std::optional<long> fileSizeLimit;
    // Standard output goes to this file (such as /dev/full) instead of being collected.
    std::optional<std::string> stdoutPath{};
};

// Runs the zorvane-cli binary in a new session, so that it has no controlling
// terminal to ask a password from, and collects its output.
[[nodiscard]] CliOutcome RunCliProcess(const CliLaunch& launch);

[[nodiscard]] const char* CliBinaryPath();

} // namespace zorvane::cli::test
