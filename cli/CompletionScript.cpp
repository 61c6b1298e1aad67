// SPDX-License-Identifier: MIT
#include "CompletionScript.h"

#include "CommandTable.h"

#include <functional>
#include <vector>

namespace zorvane::cli {
namespace {

std::string Join(const std::vector<std::string_view>& words, std::string_view separator)
{
    std::string joined;
    for (const std::string_view word : words) {
        if (!joined.empty()) {
            joined += separator;
        }
        joined += word;
    }
    return joined;
}

// The long and short names of the options that `select` picks, as a case pattern.
std::string OptionPattern(const std::function<bool(const OptionSpec&)>& select)
{
    std::vector<std::string_view> names;
    for (const OptionSpec& option : AllOptions()) {
        if (!select(option)) {
            continue;
        }
        names.push_back(option.longName);
        if (!option.shortName.empty()) {
            names.push_back(option.shortName);
        }
    }
    return Join(names, " | ");
}

bool TakenByEveryCommand(OptionId id)
{
    for (const CommandDeclaration& command : AllCommands()) {
        if (!command.options.empty() && !TakesOption(command, id)) {
            return false;
        }
    }
    return true;
}

std::string CommonOptions()
{
    std::vector<std::string_view> names;
    for (const OptionSpec& option : AllOptions()) {
        const bool always = option.id == OptionId::Help || option.id == OptionId::Version;
        if (always || TakenByEveryCommand(option.id)) {
            names.push_back(option.longName);
        }
    }
    return Join(names, " ");
}

// One case line per command that takes options beyond the common ones.
std::string CommandOptionCases()
{
    std::string cases;
    for (const CommandDeclaration& command : AllCommands()) {
        std::string extra;
        for (const CommandOption& option : command.options) {
            if (!TakenByEveryCommand(option.id)) {
                extra += ' ';
                extra += OptionFor(option.id).longName;
            }
        }
        if (!extra.empty()) {
            cases +=
                "            " + std::string(command.word) + ") options+=\"" + extra + "\" ;;\n";
        }
    }
    if (!cases.empty()) {
        cases.pop_back();
    }
    return cases;
}

std::string CommandWords()
{
    std::vector<std::string_view> words;
    for (const CommandDeclaration& command : AllCommands()) {
        words.push_back(command.word);
    }
    return Join(words, " ");
}

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

} // namespace

std::string CompletionScript(std::string_view scriptTemplate)
{
    std::string script(scriptTemplate);
    ReplaceAll(script, "@FILE_OPTIONS@",
               OptionPattern([](const OptionSpec& o) { return o.valueKind == ValueKind::File; }));
    ReplaceAll(script, "@FOLDER_OPTIONS@",
               OptionPattern([](const OptionSpec& o) { return o.valueKind == ValueKind::Folder; }));
    ReplaceAll(script, "@VALUE_OPTIONS@",
               OptionPattern([](const OptionSpec& o) { return !o.valueName.empty(); }));
    ReplaceAll(script, "@COMMON_OPTIONS@", CommonOptions());
    ReplaceAll(script, "@COMMAND_OPTIONS@", CommandOptionCases());
    ReplaceAll(script, "@COMMANDS@", CommandWords());
    return script;
}

} // namespace zorvane::cli
