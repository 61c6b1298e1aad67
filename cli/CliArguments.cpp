// SPDX-License-Identifier: MIT
#include "CliArguments.h"

#include "CommandTable.h"
#include "engine/zorvane/DisplayText.h"

#include <bitset>
#include <charconv>
#include <string_view>

namespace zorvane::cli {
namespace {

CliArguments CommandOnly(Command command)
{
    CliArguments arguments;
    arguments.command = command;
    return arguments;
}

CliArguments HelpFor(const CommandDeclaration* topic)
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
    // A one-letter option may be any byte, a terminal escape or a bell too.
    std::string message = IsSafeToEcho(name)
                              ? "unknown option " + DisplayText(name)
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
           ": only hide - reads the secret from standard input and only unhide -o - writes to"
           " standard output (write ./- for a file named -)";
}

// A descriptor number as typed: decimal digits only, within int.
std::optional<int> DescriptorNumber(std::string_view text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' ||
        text.front() == '+') {
        return std::nullopt;
    }
    return number;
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
            if (const OptionSpec* option = FindOption(argument)) {
                if (option->id == OptionId::Help) {
                    return HelpFor(helpTopic(words));
                }
                if (option->id == OptionId::Version) {
                    return CommandOnly(Command::Version);
                }
            }
            if (auto failure = parseOption(argument); !failure.empty()) {
                return std::unexpected(std::move(failure));
            }
        }
        return finish(words);
    }

private:
    // The command named before --help, or right after it (`--help hide`).
    const CommandDeclaration* helpTopic(const std::vector<std::string_view>& words) const
    {
        if (!words.empty()) {
            return FindCommand(words.front());
        }
        if (m_next < m_arguments.size()) {
            return FindCommand(m_arguments[m_next]);
        }
        return nullptr;
    }

    bool* flagFor(OptionId id)
    {
        switch (id) {
        case OptionId::PasswordStdin:
            return &m_result.passwordStdin;
        case OptionId::Force:
            return &m_result.force;
        case OptionId::Quiet:
            return &m_result.quiet;
        case OptionId::Seal:
            return &m_sealGiven;
        case OptionId::Ordinary:
            return &m_result.ordinary;
        case OptionId::Embed:
            return &m_result.embed;
        case OptionId::Capacity:
            return &m_result.capacity;
        case OptionId::Payload:
        case OptionId::PasswordFile:
        case OptionId::NewPasswordFile:
        case OptionId::PasswordFd:
        case OptionId::SecretName:
        case OptionId::Output:
        case OptionId::WorkDir:
        case OptionId::Help:
        case OptionId::Version:
            break;
        }
        return nullptr;
    }

    std::optional<std::string>* valueFor(OptionId id)
    {
        switch (id) {
        case OptionId::PasswordFile:
            return &m_result.passwordFile;
        case OptionId::NewPasswordFile:
            return &m_result.newPasswordFile;
        case OptionId::WorkDir:
            return &m_result.workDir;
        case OptionId::Output:
            return &m_result.outputPath;
        case OptionId::PasswordFd:
            return &m_passwordFdText;
        case OptionId::SecretName:
            return &m_result.secretName;
        case OptionId::Payload:
            return &m_result.payload;
        case OptionId::PasswordStdin:
        case OptionId::Seal:
        case OptionId::Ordinary:
        case OptionId::Embed:
        case OptionId::Capacity:
        case OptionId::Force:
        case OptionId::Quiet:
        case OptionId::Help:
        case OptionId::Version:
            break;
        }
        return nullptr;
    }

    // Returns an error text, empty when the option was taken.
    std::string parseOption(std::string_view argument)
    {
        const std::string_view name = OptionName(argument);
        const OptionSpec* option = FindOption(name);
        if (option == nullptr) {
            return UnknownOptionMessage(name);
        }
        m_given.set(static_cast<std::size_t>(option->id));
        if (option->valueName.empty()) {
            if (name.size() != argument.size()) {
                return std::string(name) + " takes no value";
            }
            // --help and --version, the other flags, ended parsing before this.
            *flagFor(option->id) = true;
            return {};
        }
        std::optional<std::string>* slot = valueFor(option->id);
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
        if (value == StandardStreamName && option->id != OptionId::Output) {
            return StandardStreamRefused("by " + std::string(name));
        }
        *slot = std::move(value);
        return {};
    }

    // The first option given that `command` does not take, explained.
    std::string optionNotTaken(const CommandDeclaration& command) const
    {
        for (const OptionSpec& option : AllOptions()) {
            if (m_given.test(static_cast<std::size_t>(option.id)) &&
                !TakesOption(command, option.id)) {
                return std::string(option.longName) + " is only for " + CommandsTaking(option.id) +
                       std::string(option.elsewhereNote);
            }
        }
        return {};
    }

    // The checks of the password sources, once the command is known.
    std::string passwordSourceProblem(bool secretFromStdin)
    {
        if (m_passwordFdText) {
            m_result.passwordFd = DescriptorNumber(*m_passwordFdText);
            if (!m_result.passwordFd) {
                return "--password-fd needs the number of an open file descriptor";
            }
        }
        const int sources = int(m_result.passwordStdin) + int(m_result.passwordFile.has_value()) +
                            int(m_result.passwordFd.has_value());
        if (sources > 1) {
            return "--password-stdin, --password-file and --password-fd exclude each other";
        }
        if (secretFromStdin && (m_result.passwordStdin || m_result.passwordFd == 0)) {
            return "the secret comes from standard input, so the password cannot: use "
                   "--password-file or --password-fd, or type it when asked";
        }
        return {};
    }

    std::expected<CliArguments, std::string> finish(const std::vector<std::string_view>& words)
    {
        if (words.empty()) {
            return std::unexpected("no command given; try 'zorvane-cli --help'");
        }
        const CommandDeclaration* command = FindCommand(words.front());
        if (command == nullptr) {
            // The word is not repeated: a password typed first would be shown.
            return std::unexpected("unknown command; try 'zorvane-cli --help'");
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
        // hide's secret alone may come from standard input.
        const bool secretFromStdin =
            command->command == Command::Hide && words[1] == StandardStreamName;
        for (std::size_t index = secretFromStdin ? 2 : 1; index < words.size(); ++index) {
            if (words[index] == StandardStreamName) {
                return std::unexpected(StandardStreamRefused("as a file"));
            }
        }
        if (m_sealGiven && m_result.ordinary) {
            return std::unexpected("--seal and --ordinary exclude each other");
        }
        if (m_result.embed && m_result.ordinary) {
            return std::unexpected("--embed and --ordinary exclude each other: an embedded "
                                   "secret is always sealed");
        }
        if (m_result.embed && m_result.capacity) {
            return std::unexpected("--capacity asks no password and reads no secret: give it "
                                   "without --embed");
        }
        if (auto refusal = optionNotTaken(*command); !refusal.empty()) {
            return std::unexpected(std::move(refusal));
        }
        if (secretFromStdin && !m_result.secretName) {
            return std::unexpected("hide - reads the secret from standard input and needs "
                                   "--name NAME, the name to store it under");
        }
        if (!secretFromStdin && m_result.secretName) {
            return std::unexpected("--name is only for a secret read from standard input "
                                   "(hide - CARRIER TARGET --name NAME)");
        }
        if (auto problem = passwordSourceProblem(secretFromStdin); !problem.empty()) {
            return std::unexpected(std::move(problem));
        }
        m_result.command = command->command;
        m_result.operands.assign(words.begin() + 1, words.end());
        return std::move(m_result);
    }

    std::span<const std::string> m_arguments;
    std::size_t m_next = 0;
    CliArguments m_result;
    bool m_sealGiven = false;                    // hide seals anyway; the option stays accepted
    std::optional<std::string> m_passwordFdText; // checked once the command is known
    std::bitset<static_cast<std::size_t>(OptionId::Version) + 1> m_given;
};

} // namespace

std::expected<CliArguments, std::string> ParseCliArguments(std::span<const std::string> arguments)
{
    return ArgumentParser(arguments).parse();
}

} // namespace zorvane::cli
