// SPDX-License-Identifier: MIT
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::cli {

// The commands by name; everything else about each (its word, operands, options,
// usage and the work it runs) is declared in CommandTable.cpp.
enum class Command
{
    Help,
    Version,
    Hide,
    Unhide,
    Passwd,
    Clean,
    Info,
};

// The one argument that names a standard stream instead of a file: only hide's
// secret (standard input) and unhide's output (standard output) take it.
inline constexpr std::string_view StandardStreamName = "-";

// The command line, checked. Passwords never appear here: only where to read them.
struct CliArguments
{
    Command command = Command::Help;
    // Help only: the command whose usage alone was asked for (`hide --help`).
    std::optional<Command> helpTopic;
    std::vector<std::string> operands; // hide: secret, carrier, target; others: carrier
    std::optional<std::string> passwordFile;
    std::optional<std::string> newPasswordFile;
    bool passwordStdin = false;
    bool ordinary = false; // hide: write the ordinary format instead of sealing
    bool embed = false;    // the secret is embedded in the carrier's samples
    bool capacity = false; // info: the embedding capacity, no password
    // hide --embed, info --capacity: bits per sample, as typed.
    std::optional<std::string> payload;
    // Passwords come line by line from this open descriptor.
    std::optional<int> passwordFd;
    // hide: the name stored for a secret read from standard input (operand "-").
    std::optional<std::string> secretName;
    std::optional<std::string> workDir;
    // unhide: where the secret goes instead of beside the carrier; "-" is stdout.
    std::optional<std::string> outputPath;
    bool force = false; // replace an existing target or unhidden file
    bool quiet = false; // no line on success
};

// Parses the arguments after the program name. The error text never repeats an
// argument's value, since a mistyped command line may hold a password.
[[nodiscard]] std::expected<CliArguments, std::string>
ParseCliArguments(std::span<const std::string> arguments);

} // namespace zorvane::cli
