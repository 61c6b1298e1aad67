// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"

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
    [[nodiscard]] CliResult<std::string> read(std::string_view prompt);

private:
    [[nodiscard]] CliResult<int> terminal();

    int m_fd = -1;
    bool m_ownsFd = false;
};

} // namespace zorvane::cli
