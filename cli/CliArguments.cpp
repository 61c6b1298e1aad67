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
    CommandWord{"info", Command::Info, 1, "CARRIER"},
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

CliArguments HelpFor(const CommandWord* topic)
{
    CliArguments arguments = CommandOnly(Command::Help);
    if (topic != nullptr && topic->command != Command::Help) {
        arguments.helpTopic = topic->command;
    }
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

std::string StandardStreamRefused(std::string_view where)
{
    return "'-' is not taken " + std::string(where) +
           ": only unhide -o - writes to standard output (write ./- for a file named -)";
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
            if (optionsEnded || argument == StandardStreamName || !argument.starts_with('-')) {
                words.push_back(argument);
                continue;
            }
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (argument == "--help" || argument == "-h") {
                return HelpFor(helpTopic(words));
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
    // The command named before --help, or right after it (`--help hide`).
    const CommandWord* helpTopic(const std::vector<std::string_view>& words) const
    {
        if (!words.empty()) {
            return FindCommand(words.front());
        }
        if (m_next < m_arguments.size()) {
            return FindCommand(m_arguments[m_next]);
        }
        return nullptr;
    }

    bool* flagFor(std::string_view name)
    {
        if (name == "--password-stdin") {
            return &m_result.passwordStdin;
        }
        if (name == "--force" || name == "-f") {
            return &m_result.force;
        }
        if (name == "--quiet" || name == "-q") {
            return &m_result.quiet;
        }
        if (name == "--seal") {
            return &m_result.seal;
        }
        return nullptr;
    }

    // Returns an error text, empty when the option was taken.
    std::string parseOption(std::string_view argument)
    {
        const std::string_view name = OptionName(argument);
        if (bool* flag = flagFor(name)) {
            if (name.size() != argument.size()) {
                return std::string(name) + " takes no value";
            }
            *flag = true;
            return {};
        }
        std::optional<std::string>* slot = nullptr;
        if (name == "--password-file") {
            slot = &m_result.passwordFile;
        } else if (name == "--new-password-file") {
            slot = &m_result.newPasswordFile;
        } else if (name == "--work-dir") {
            slot = &m_result.workDir;
        } else if (name == "--output" || name == "-o") {
            slot = &m_result.outputPath;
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
        if (value == StandardStreamName && slot != &m_result.outputPath) {
            return StandardStreamRefused("by " + std::string(name));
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
            // `help hide` asks for hide's usage.
            return HelpFor(words.size() > 1 ? FindCommand(words[1]) : nullptr);
        }
        const std::size_t given = words.size() - 1;
        if (given != command->operandCount) {
            return std::unexpected(
                std::string(command->word) + " takes " + std::string(command->operandNames) + ", " +
                std::to_string(given) + " argument" + (given == 1 ? "" : "s") + " given");
        }
        for (std::size_t index = 1; index < words.size(); ++index) {
            if (words[index] == StandardStreamName) {
                return std::unexpected(StandardStreamRefused("as a file"));
            }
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
        if (m_result.outputPath && command->command != Command::Unhide) {
            return std::unexpected("--output is only for unhide");
        }
        if (m_result.force && command->command != Command::Hide &&
            command->command != Command::Unhide) {
            return std::unexpected("--force is only for hide and unhide");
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
