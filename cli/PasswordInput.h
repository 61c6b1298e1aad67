// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"
#include "TerminalPasswordReader.h"
#include "engine/PasswordRules.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvane::cli {

// Gets passwords from a file, from an open descriptor (standard input or another)
// or from the terminal, in that order of preference. A descriptor gives one password
// per line, in the order they are asked for.
class PasswordInput
{
public:
    // `lineDescriptor`: where passwords are read line by line; none for the terminal.
    explicit PasswordInput(std::optional<int> lineDescriptor)
        : m_lineDescriptor(lineDescriptor)
    {}

    // A password that is checked against a hidden block: any non-empty text.
    [[nodiscard]] CliResult<std::string> readCurrent(const std::optional<std::string>& file,
                                                     std::string_view prompt);

    // A password that is being set, of a length `rule` allows. Typed at a terminal it
    // is asked twice, since a typo that nobody saw would lock the secret away.
    [[nodiscard]] CliResult<std::string> readNew(const std::optional<std::string>& file,
                                                 std::string_view prompt,
                                                 std::string_view retypePrompt,
                                                 NewPasswordRule rule = NewPasswordRule::Ordinary);

private:
    [[nodiscard]] CliResult<std::string> readOnce(const std::optional<std::string>& file,
                                                  std::string_view prompt);

    std::optional<int> m_lineDescriptor;
    TerminalPasswordReader m_terminal;
};

} // namespace zorvane::cli
