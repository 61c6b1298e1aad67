#include "CliArguments.h"

#include <array>
#include <string_view>

namespace zorvane::cli {
namespace {

struct CommandWord
{
    std::string_view word;
    Command command;
    std::size_t operandCount;
    std::string_view operandNames;
};

constexpr std::array CommandWords{
    CommandWord{"hide", Command::Hide, 3, "SECRET CARRIER TARGET"},
    CommandWord{"unhide", Command::Unhide, 1, "CARRIER"},
    CommandWord{"passwd", Command::Passwd, 1, "CARRIER"},
    CommandWord{"clean", Command::Clean, 1, "CARRIER"},
    CommandWord{"help", Command::Help, 0, ""},
};

const CommandWord* FindCommand(std::string_view word)
{
    for (const CommandWord& candidate : CommandWords) {
        if (candidate.word == word) {
            return &candidate;
        }
    }
    return nullptr;
}

CliArguments CommandOnly(Command command)
{
    CliArguments arguments;
    arguments.command = command;
    return arguments;
}

// "--name=value" -> "--name"; the value is never shown back.
std::string_view OptionName(std::string_view argument)
{
    return argument.substr(0, argument.find('='));
}

// A long option made of lowercase words, like "--quiet", cannot be a password typed in
// the wrong place; anything else might be ("-ppass12"), so it is not repeated.
bool IsSafeToEcho(std::string_view name)
{
    if (name.size() == 2 && name[0] == '-') {
        return true;
    }
    return name.starts_with("--") &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", 2) == std::string_view::npos;
}

std::string UnknownOptionMessage(std::string_view name)
{
    std::string message = IsSafeToEcho(name)
                              ? "unknown option " + std::string(name)
                              : std::string("unknown option (not shown: it may hold a password)");
    if (name.starts_with("--pass") || (name.starts_with("-p") && !name.starts_with("--"))) {
        message += " (passwords are never taken from the command line: use --password-file"
                   " or --password-stdin, or type them when asked)";
    }
    return message;
}

class ArgumentParser
{
public:
    explicit ArgumentParser(std::span<const std::string> arguments)
        : m_arguments(arguments)
    {}

    std::expected<CliArguments, std::string> parse()
    {
        std::vector<std::string_view> words;
        bool optionsEnded = false;
        while (m_next < m_arguments.size()) {
            const std::string_view argument = m_arguments[m_next++];
            if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
                words.push_back(argument);
                continue;
            }
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (argument == "--help" || argument == "-h") {
                return CommandOnly(Command::Help);
            }
            if (argument == "--version") {
                return CommandOnly(Command::Version);
            }
            if (auto failure = parseOption(argument); !failure.empty()) {
                return std::unexpected(std::move(failure));
            }
        }
        return finish(words);
    }

private:
    // Returns an error text, empty when the option was taken.
    std::string parseOption(std::string_view argument)
    {
        const std::string_view name = OptionName(argument);
        if (name == "--password-stdin") {
            if (name.size() != argument.size()) {
                return "--password-stdin takes no value";
            }
            m_result.passwordStdin = true;
            return {};
        }
        if (name == "--seal") {
            if (name.size() != argument.size()) {
                return "--seal takes no value";
            }
            m_result.seal = true;
            return {};
        }
        std::optional<std::string>* slot = nullptr;
        if (name == "--password-file") {
            slot = &m_result.passwordFile;
        } else if (name == "--new-password-file") {
            slot = &m_result.newPasswordFile;
        } else if (name == "--work-dir") {
            slot = &m_result.workDir;
        } else {
            return UnknownOptionMessage(name);
        }
        if (slot->has_value()) {
            return std::string(name) + " is given twice";
        }
        std::string value;
        if (name.size() != argument.size()) {
            value = argument.substr(name.size() + 1);
        } else if (m_next < m_arguments.size()) {
            value = m_arguments[m_next++];
        } else {
            return std::string(name) + " needs a value";
        }
        if (value.empty()) {
            return std::string(name) + " needs a non-empty value";
        }
        *slot = std::move(value);
        return {};
    }

    std::expected<CliArguments, std::string> finish(const std::vector<std::string_view>& words)
    {
        if (words.empty()) {
            return std::unexpected("no command given; try 'zorvane-cli --help'");
        }
        const CommandWord* command = FindCommand(words.front());
        if (command == nullptr) {
            return std::unexpected("unknown command '" + std::string(words.front()) +
                                   "'; try 'zorvane-cli --help'");
        }
        if (command->command == Command::Help) {
            return CommandOnly(Command::Help);
        }
        const std::size_t given = words.size() - 1;
        if (given != command->operandCount) {
            return std::unexpected(
                std::string(command->word) + " takes " + std::string(command->operandNames) + ", " +
                std::to_string(given) + " argument" + (given == 1 ? "" : "s") + " given");
        }
        if (m_result.passwordStdin && m_result.passwordFile) {
            return std::unexpected("--password-stdin and --password-file exclude each other");
        }
        if (m_result.newPasswordFile && command->command != Command::Passwd) {
            return std::unexpected("--new-password-file is only for passwd");
        }
        if (m_result.seal && command->command != Command::Hide) {
            return std::unexpected("--seal is only for hide; the other commands recognise a "
                                   "sealed file by themselves");
        }
        m_result.command = command->command;
        m_result.operands.assign(words.begin() + 1, words.end());
        return std::move(m_result);
    }

    std::span<const std::string> m_arguments;
    std::size_t m_next = 0;
    CliArguments m_result;
};

} // namespace

std::expected<CliArguments, std::string> ParseCliArguments(std::span<const std::string> arguments)
{
    return ArgumentParser(arguments).parse();
}

} // namespace zorvane::cli
