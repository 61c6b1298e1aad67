// SPDX-License-Identifier: MIT
// zorvane-cli's argument parser: any list of arguments (the input split at NUL bytes).
//
// Every argument that is not a word of the command table (a command, an option name,
// "-" or "--") gets a marker appended, the value of "--option=value" too, and no error text
// may hold the marker: a message never repeats what the user typed, since it may be
// a password. A parse that succeeds must describe a command that takes what it got.

#include "CliArguments.h"
#include "CommandTable.h"
#include "FuzzSupport.h"
#include "HelpText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zorvane::cli;
using zorvane::fuzz::Require;

constexpr std::string_view Marker = "\x7fZq";

bool IsTableWord(std::string_view argument)
{
    return argument == StandardStreamName || argument == "--" || FindCommand(argument) != nullptr ||
           FindOption(argument) != nullptr;
}

void CheckParsed(const CliArguments& parsed)
{
    if (parsed.command == Command::Help) {
        Require(!(parsed.helpTopic ? CommandHelpText(*parsed.helpTopic) : HelpText()).empty(),
                "empty usage");
        return;
    }
    if (parsed.command == Command::Version) {
        return;
    }
    const CommandDeclaration& command = CommandFor(parsed.command);
    Require(parsed.operands.size() == command.operandCount, "wrong number of operands");
    const auto takes = [&command](OptionId option) { return TakesOption(command, option); };
    Require(!parsed.ordinary || takes(OptionId::Ordinary), "--ordinary given where not taken");
    Require(!parsed.outputPath || takes(OptionId::Output), "--output given where not taken");
    Require(!parsed.newPasswordFile || takes(OptionId::NewPasswordFile),
            "--new-password-file given where not taken");
    Require(!parsed.force || takes(OptionId::Force), "--force given where not taken");
    const int sources = int(parsed.passwordStdin) + int(parsed.passwordFile.has_value()) +
                        int(parsed.passwordFd.has_value());
    Require(sources <= 1, "two password sources");
    Require(!parsed.passwordFd || *parsed.passwordFd >= 0, "a negative descriptor");
    const bool secretFromStdin =
        parsed.command == Command::Hide && parsed.operands.front() == StandardStreamName;
    Require(secretFromStdin == parsed.secretName.has_value(), "--name without hide -");
    Require(!secretFromStdin || !(parsed.passwordStdin || parsed.passwordFd == 0),
            "secret and password both from standard input");
    for (std::size_t index = secretFromStdin ? 1 : 0; index < parsed.operands.size(); ++index) {
        Require(parsed.operands[index] != StandardStreamName, "'-' taken as a file");
    }
    for (const auto* value : {&parsed.passwordFile, &parsed.newPasswordFile, &parsed.workDir,
                              &parsed.secretName, &parsed.outputPath}) {
        Require(!*value || !(*value)->empty(), "an empty option value");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    if (!input.empty()) {
        for (std::size_t start = 0;;) {
            const std::size_t end = input.find('\0', start);
            std::string argument(input.substr(start, end - start));
            if (!IsTableWord(argument)) {
                argument += Marker;
            }
            arguments.push_back(std::move(argument));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }
    const auto parsed = ParseCliArguments(arguments);
    if (!parsed) {
        Require(!parsed.error().empty(), "an empty error");
        Require(parsed.error().find(Marker) == std::string::npos,
                "an error repeats an argument's text");
        return 0;
    }
    CheckParsed(*parsed);
    return 0;
}
