// SPDX-License-Identifier: MIT
#pragma once

// Every command and option of zorvane-cli, declared once: the parser, its per-command
// checks, the usage texts, the bash completion's word lists and the choice of what
// runs are all made from here.

#include "CliArguments.h"
#include "CliFailure.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zorvane::cli {

struct CommandSession;

enum class OptionId
{
    PasswordFile,
    NewPasswordFile,
    PasswordStdin,
    PasswordFd,
    Seal,
    Ordinary,
    Embed,
    Payload,
    Capacity,
    SecretName,
    Output,
    Force,
    Quiet,
    WorkDir,
    Help,
    Version,
};

// What an option's value names, for completion.
enum class ValueKind
{
    None, // a flag
    File,
    Folder,
    Text, // a number or a name: nothing to offer
};

struct OptionSpec
{
    OptionId id;
    std::string_view longName;       // "--output"
    std::string_view shortName = {}; // "-o", or empty
    std::string_view valueName = {}; // "PATH", or empty for a flag
    ValueKind valueKind = ValueKind::None;
    // Its lines in the general usage; an option without them is shown only in the
    // usage of the commands that take it.
    std::string_view summary = {};
    // Added to "X is only for Y" when the option is given to another command.
    std::string_view elsewhereNote = {};
};

// An option as one command takes it, with the help that command's usage shows.
struct CommandOption
{
    OptionId id;
    std::string_view help;
};

// One entry of the general usage's command list.
struct CommandSummary
{
    std::string_view usage; // "hide SECRET CARRIER TARGET"
    std::string_view help;
};

struct CommandDeclaration
{
    std::string_view word;
    Command command;
    std::string_view operandNames; // "SECRET CARRIER TARGET"
    std::size_t operandCount;
    std::span<const CommandSummary> summary;
    std::string_view description = {}; // the paragraph of its own usage
    std::span<const CommandOption> options = {};
    // The command's work (<Name>Command.h); none for help, which the parser answers.
    CliResult<std::string> (*run)(CommandSession& session) = nullptr;
};

[[nodiscard]] std::span<const OptionSpec> AllOptions();
[[nodiscard]] std::span<const CommandDeclaration> AllCommands();

// By long or short name; nullptr when there is no such option.
[[nodiscard]] const OptionSpec* FindOption(std::string_view name);
[[nodiscard]] const OptionSpec& OptionFor(OptionId id);
// By the word typed on the command line; nullptr when there is no such command.
[[nodiscard]] const CommandDeclaration* FindCommand(std::string_view word);
[[nodiscard]] const CommandDeclaration& CommandFor(Command command);

[[nodiscard]] bool TakesOption(const CommandDeclaration& command, OptionId option);
// The commands that take `option`, as "hide and unhide".
[[nodiscard]] std::string CommandsTaking(OptionId option);

} // namespace zorvane::cli
