#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvane::cli {

enum class Command
{
    Help,
    Version,
    Hide,
    Unhide,
    Passwd,
    Clean,
};

// The command line, checked. Passwords never appear here: only where to read them.
struct CliArguments
{
    Command command = Command::Help;
    std::vector<std::string> operands; // hide: secret, carrier, target; others: carrier
    std::optional<std::string> passwordFile;
    std::optional<std::string> newPasswordFile;
    bool passwordStdin = false;
    bool seal = false; // hide: seal the secret with strong encryption
    std::optional<std::string> workDir;
};

// Parses the arguments after the program name. The error text never repeats an
// argument's value, since a mistyped command line may hold a password.
[[nodiscard]] std::expected<CliArguments, std::string>
ParseCliArguments(std::span<const std::string> arguments);

} // namespace zorvane::cli
