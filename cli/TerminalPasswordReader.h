// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"
#include "engine/GuardedPassword.h"

#include <string>
#include <string_view>

namespace zorvane::cli {

// Reads one line from the user's terminal with echo off. The terminal is
// restored on every path, including an interrupt while the user is typing.
class TerminalPasswordReader
{
public:
    TerminalPasswordReader() = default;
    TerminalPasswordReader(const TerminalPasswordReader&) = delete;
    TerminalPasswordReader& operator=(const TerminalPasswordReader&) = delete;
    ~TerminalPasswordReader();

    // Shows `prompt` on stderr and returns the typed line without its line end.
    [[nodiscard]] CliResult<GuardedPassword> read(std::string_view prompt);
    // The same with echo on, for a short answer such as "y".
    [[nodiscard]] CliResult<GuardedPassword> readAnswer(std::string_view prompt);
    // Shows `text` on stderr, where the prompts go.
    void show(std::string_view text);

private:
    [[nodiscard]] CliResult<int> terminal();
    [[nodiscard]] CliResult<GuardedPassword> readLine(std::string_view prompt, bool echo);

    int m_fd = -1;
    bool m_ownsFd = false;
};

} // namespace zorvane::cli
