// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"
#include "engine/zorvane/GuardedPassword.h"

#include <expected>
#include <string>
#include <string_view>

namespace zorvane::cli {

// Reads one line from the user's terminal with echo off. The terminal is
// restored on every path, including an interrupt while the user is typing. Prompts and
// whatever is shown go to the terminal itself (/dev/tty), never to standard error, so
// that a log of standard error never holds a password or a generated passphrase.
class TerminalPasswordReader
{
public:
    TerminalPasswordReader() = default;
    TerminalPasswordReader(const TerminalPasswordReader&) = delete;
    TerminalPasswordReader& operator=(const TerminalPasswordReader&) = delete;
    ~TerminalPasswordReader();

    // Shows `prompt` on the terminal and returns the typed line without its line end.
    [[nodiscard]] CliResult<GuardedPassword> read(std::string_view prompt);
    // The same with echo on, for a short answer such as "y".
    [[nodiscard]] CliResult<GuardedPassword> readAnswer(std::string_view prompt);
    // Shows `text` on the terminal, where the prompts go.
    void show(std::string_view text);
    // One line from `descriptor`, a terminal the user named as the password's source
    // (--password-stdin, --password-fd, --password-file /dev/tty), read as the prompt
    // reads: echo off, `prompt` shown on the terminal. Errors as ReadGuardedLine's.
    [[nodiscard]] std::expected<GuardedPassword, int> readFromTerminal(int descriptor,
                                                                       std::string_view prompt);

private:
    [[nodiscard]] CliResult<int> terminal();
    [[nodiscard]] CliResult<GuardedPassword> readLine(std::string_view prompt, bool echo);

    int m_fd = -1;
    bool m_ownsFd = false;
};

} // namespace zorvane::cli
