// SPDX-License-Identifier: MIT
#include "HelpText.h"

#include "CommandTable.h"

#include <string_view>

namespace zorvane::cli {
namespace {

// Columns where the help of an entry starts, in the general usage and in a command's.
constexpr std::size_t GeneralColumn = 30;
constexpr std::size_t CommandColumn = 27;

constexpr std::string_view Introduction = R"(Usage: zorvane-cli [OPTIONS] COMMAND ARGUMENTS

Hides one file (the secret) inside a picture or sound file (the carrier).
)";

constexpr std::string_view Closing = R"(
Without a password option the password is asked on the terminal, without echo;
a password being set is asked twice. Passwords are never taken from the command
line. hide and unhide refuse to replace an existing file unless --force is given.

hide seals by default: the secret's bytes, name and size (to within a bucket)
stay unreadable without the password, which must have 13 to 256 characters and
be hard to guess; an empty answer to the new password on the terminal offers a
generated passphrase. Anyone can still see that a file carries a hidden block,
and roughly how large. hide --ordinary writes the weak ordinary format.

Exit status:
  0  success
  1  no hidden information in the file, or the password is wrong
  2  usage error or refused input (bad arguments, files too small, a password
     too short, too long or too easy to guess, passwords that do not match, a
     secret name that does not fit, a file in the way without --force)
  3  the hidden data is damaged
  4  a file could not be read or written, standard output included
)";

// "  left      help", the help's further lines under its first; a left part too wide
// for the column puts the help on the next line.
void AppendEntry(std::string& text, std::string_view left, std::string_view help,
                 std::size_t column)
{
    text += "  ";
    text += left;
    if (2 + left.size() + 1 > column) {
        text += '\n';
        text.append(column, ' ');
    } else {
        text.append(column - 2 - left.size(), ' ');
    }
    for (std::size_t start = 0;;) {
        const std::size_t end = help.find('\n', start);
        text += help.substr(start, end - start);
        text += '\n';
        if (end == std::string_view::npos) {
            break;
        }
        text.append(column, ' ');
        start = end + 1;
    }
}

// "-o, --output PATH"
std::string OptionUsage(const OptionSpec& option)
{
    std::string usage;
    if (!option.shortName.empty()) {
        usage += option.shortName;
        usage += ", ";
    }
    usage += option.longName;
    if (!option.valueName.empty()) {
        usage += ' ';
        usage += option.valueName;
    }
    return usage;
}

} // namespace

std::string HelpText()
{
    std::string text(Introduction);
    text += "\nCommands:\n";
    for (const CommandDeclaration& command : AllCommands()) {
        for (const CommandSummary& entry : command.summary) {
            AppendEntry(text, entry.usage, entry.help, GeneralColumn);
        }
    }
    text += "\nOptions:\n";
    for (const OptionSpec& option : AllOptions()) {
        if (!option.summary.empty()) {
            AppendEntry(text, OptionUsage(option), option.summary, GeneralColumn);
        }
    }
    text += Closing;
    return text;
}

std::string CommandHelpText(Command command)
{
    if (command == Command::Help || command == Command::Version) {
        return HelpText();
    }
    const CommandDeclaration& declared = CommandFor(command);
    std::string text = "Usage: zorvane-cli ";
    text += declared.word;
    text += " [OPTIONS] ";
    text += declared.operandNames;
    text += "\n\n";
    text += declared.description;
    text += "\n\nOptions:\n";
    for (const CommandOption& option : declared.options) {
        AppendEntry(text, OptionUsage(OptionFor(option.id)), option.help, CommandColumn);
    }
    return text;
}

} // namespace zorvane::cli
