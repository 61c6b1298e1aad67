// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace zorvane::cli::test {

// zorvane-cli running on a pseudo-terminal, as if a user sat at it.
class PtySession
{
public:
    // With `stderrPath`, standard error goes to that file instead, as with "2>log".
    explicit PtySession(const std::vector<std::string>& arguments,
                        const std::string& stderrPath = {});
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession();

    // Reads the terminal until `text` has appeared; false after a timeout.
    [[nodiscard]] bool waitFor(std::string_view text);
    void type(std::string_view keys);
    // Reads until the program ends; returns its wait status.
    [[nodiscard]] int finish();
    [[nodiscard]] termios mode() const;
    // Everything the terminal showed so far.
    [[nodiscard]] const std::string& screen() const { return m_screen; }
    [[nodiscard]] pid_t pid() const { return m_child; }

private:
    bool readSome(std::chrono::milliseconds timeout);

    int m_master = -1;
    pid_t m_child = -1;
    std::string m_screen;
};

} // namespace zorvane::cli::test
