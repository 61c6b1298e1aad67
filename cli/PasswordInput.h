// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"
#include "TerminalPasswordReader.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/PasswordRules.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvane::cli {

// Gets passwords from a file, from an open descriptor (standard input or another)
// or from the terminal, in that order of preference, straight into guarded memory. A
// descriptor gives one password per line, in the order they are asked for. A file or
// descriptor that is itself a terminal is read with echo off and the prompt shown there.
class PasswordInput
{
public:
    // `lineDescriptor`: where passwords are read line by line; none for the terminal.
    explicit PasswordInput(std::optional<int> lineDescriptor)
        : m_lineDescriptor(lineDescriptor)
    {}

    // A password that is checked against a hidden block: any non-empty text.
    [[nodiscard]] CliResult<GuardedPassword> readCurrent(const std::optional<std::string>& file,
                                                         std::string_view prompt);

    // A password that is being set, which `rule` allows: 5 to 12 characters for the
    // ordinary format; 13 to 256 for a sealed file, and not easy to guess. Typed at a
    // terminal it is asked twice, since a typo that nobody saw would lock the secret
    // away; there an empty answer for a sealed file offers a generated passphrase,
    // shown once and used when the user says so. A file or descriptor that is a terminal
    // is asked twice too. `context` tells the sealed rule what a guesser knows of the
    // file.
    [[nodiscard]] CliResult<GuardedPassword>
    readNew(const std::optional<std::string>& file, std::string_view prompt,
            std::string_view retypePrompt, NewPasswordRule rule = NewPasswordRule::Ordinary,
            const PasswordContext& context = {});

private:
    [[nodiscard]] CliResult<GuardedPassword> readRaw(const std::optional<std::string>& file,
                                                     std::string_view prompt);
    [[nodiscard]] CliResult<GuardedPassword> readOnce(const std::optional<std::string>& file,
                                                      std::string_view prompt);
    // Whether the password comes from a terminal through `file` or the descriptor.
    [[nodiscard]] bool isTerminal(const std::optional<std::string>& file) const;
    // Empty when the user declined the passphrase.
    [[nodiscard]] CliResult<std::optional<GuardedPassword>> offerGeneratedPassphrase();

    std::optional<int> m_lineDescriptor;
    TerminalPasswordReader m_terminal;
};

} // namespace zorvane::cli
