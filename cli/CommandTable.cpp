// SPDX-License-Identifier: MIT
#include "CommandTable.h"

#include "CleanCommand.h"
#include "HideCommand.h"
#include "InfoCommand.h"
#include "PasswdCommand.h"
#include "UnhideCommand.h"

#include <algorithm>
#include <array>
#include <string>

namespace zorvane::cli {
namespace {

constexpr std::array Options{
    OptionSpec{.id = OptionId::PasswordFile,
               .longName = "--password-file",
               .valueName = "FILE",
               .valueKind = ValueKind::File,
               .summary = "read the password from the first line of FILE\n"
                          "(passwd: the old password)"},
    OptionSpec{.id = OptionId::NewPasswordFile,
               .longName = "--new-password-file",
               .valueName = "FILE",
               .valueKind = ValueKind::File,
               .summary = "passwd: read the new password from FILE"},
    OptionSpec{.id = OptionId::PasswordStdin,
               .longName = "--password-stdin",
               .summary = "read the password from the first line of standard\n"
                          "input (passwd: old password, then the new one)"},
    OptionSpec{.id = OptionId::PasswordFd,
               .longName = "--password-fd",
               .valueName = "N",
               .valueKind = ValueKind::Text,
               .summary = "read the password from the first line of the open\n"
                          "file descriptor N (passwd: old password, then the\n"
                          "new one)"},
    OptionSpec{.id = OptionId::Seal,
               .longName = "--seal",
               .elsewhereNote = "; the other commands recognise a sealed file by themselves"},
    OptionSpec{.id = OptionId::Ordinary,
               .longName = "--ordinary",
               .elsewhereNote = "; the other commands recognise the format by themselves"},
    OptionSpec{.id = OptionId::Embed,
               .longName = "--embed",
               .summary = "hide the sealed secret inside the carrier's samples\n"
                          "(BMP, PNG, JPEG, WAV); the other commands then look\n"
                          "for a secret embedded so"},
    OptionSpec{.id = OptionId::Payload,
               .longName = "--payload",
               .valueName = "BITS",
               .valueKind = ValueKind::Text,
               .summary = "hide --embed, info --capacity: bits per sample, 0.1 to\n"
                          "0.5 (default 0.143); more is easier to detect"},
    OptionSpec{.id = OptionId::Capacity,
               .longName = "--capacity",
               .summary = "info: how many bytes the carrier can embed; no password"},
    OptionSpec{.id = OptionId::SecretName,
               .longName = "--name",
               .valueName = "NAME",
               .valueKind = ValueKind::Text,
               .summary = "hide: the name stored for a secret read from\n"
                          "standard input (hide - CARRIER TARGET)",
               .elsewhereNote = ", for a secret read from standard input"},
    OptionSpec{.id = OptionId::Output,
               .longName = "--output",
               .shortName = "-o",
               .valueName = "PATH",
               .valueKind = ValueKind::File,
               .summary = "unhide: write the secret to PATH; \"-\" writes it to\n"
                          "standard output"},
    OptionSpec{.id = OptionId::Force,
               .longName = "--force",
               .shortName = "-f",
               .summary = "hide, unhide: replace a file that is in the way"},
    OptionSpec{.id = OptionId::Quiet,
               .longName = "--quiet",
               .shortName = "-q",
               .summary = "print nothing on success"},
    OptionSpec{.id = OptionId::WorkDir,
               .longName = "--work-dir",
               .valueName = "DIR",
               .valueKind = ValueKind::Folder,
               .summary = "the program's private folder (default:\n"
                          "$XDG_DATA_HOME/zorvane or ~/.local/share/zorvane)"},
    OptionSpec{.id = OptionId::Help,
               .longName = "--help",
               .shortName = "-h",
               .summary = "show this text; after a command, its usage alone"},
    OptionSpec{.id = OptionId::Version, .longName = "--version", .summary = "show the version"},
};

constexpr std::string_view PasswordFileHelp = "read the password from the first line of FILE";
constexpr std::string_view PasswordStdinHelp =
    "read the password from the first line of standard input";
constexpr std::string_view PasswordFdHelp =
    "read the password from the first line of file descriptor N";
constexpr std::string_view QuietHelp = "print nothing on success";
constexpr std::string_view EmbedReadHelp = "look for a secret embedded in the carrier's samples";
constexpr std::string_view WorkDirHelp = "the program's private folder";

constexpr std::array HideSummary{
    CommandSummary{"hide SECRET CARRIER TARGET",
                   "write TARGET: the carrier followed by the secret,\n"
                   "sealed with strong encryption (Argon2id,\n"
                   "XChaCha20-Poly1305) under a new password of 13 to\n"
                   "256 characters that is hard to guess. TARGET gets\n"
                   "the carrier's extension when it lacks it."},
    CommandSummary{"hide --ordinary SECRET CARRIER TARGET",
                   "the same in the ordinary format, for its other\n"
                   "readers: a password of 5 to 12 characters and a\n"
                   "simple cipher that gives the secret and the\n"
                   "password away to a determined attacker"},
};
constexpr std::array HideOptions{
    CommandOption{OptionId::Ordinary, "write the ordinary format: a password of 5 to 12\n"
                                      "characters and a simple cipher that gives the secret\n"
                                      "and the password away to a determined attacker"},
    CommandOption{OptionId::Seal, "seal the secret (the default)"},
    CommandOption{OptionId::Embed, "embed the sealed secret in the carrier's samples\n"
                                   "instead of appending it"},
    CommandOption{OptionId::Payload, "with --embed: bits per sample, 0.1 to 0.5 (default\n"
                                     "0.143); more is easier to detect"},
    CommandOption{OptionId::Force, "replace TARGET when it exists"},
    CommandOption{OptionId::SecretName, "with SECRET \"-\", which reads the secret from\n"
                                        "standard input: the name stored for it"},
    CommandOption{OptionId::PasswordFile, PasswordFileHelp},
    CommandOption{OptionId::PasswordStdin, PasswordStdinHelp},
    CommandOption{OptionId::PasswordFd, PasswordFdHelp},
    CommandOption{OptionId::Quiet, QuietHelp},
    CommandOption{OptionId::WorkDir, WorkDirHelp},
};

constexpr std::array UnhideSummary{
    CommandSummary{"unhide CARRIER", "write the hidden secret as \"!\" plus its name\n"
                                     "beside CARRIER"},
};
constexpr std::array UnhideOptions{
    CommandOption{OptionId::Output, "write the secret to PATH; \"-\" writes it to standard\n"
                                    "output and creates no file"},
    CommandOption{OptionId::Force, "replace the output file when it exists"},
    CommandOption{OptionId::PasswordFile, PasswordFileHelp},
    CommandOption{OptionId::PasswordStdin, PasswordStdinHelp},
    CommandOption{OptionId::PasswordFd, PasswordFdHelp},
    CommandOption{OptionId::Embed, EmbedReadHelp},
    CommandOption{OptionId::Quiet, QuietHelp},
    CommandOption{OptionId::WorkDir, WorkDirHelp},
};

constexpr std::array PasswdSummary{
    CommandSummary{"passwd CARRIER", "give the hidden secret a new password (unhide,\n"
                                     "passwd and clean recognise sealed files by\n"
                                     "themselves)"},
};
constexpr std::array PasswdOptions{
    CommandOption{OptionId::PasswordFile, "read the old password from the first line of FILE"},
    CommandOption{OptionId::NewPasswordFile, "read the new password from the first line of FILE"},
    CommandOption{OptionId::PasswordStdin, "read the old password, then the new one, from the\n"
                                           "first lines of standard input"},
    CommandOption{OptionId::PasswordFd, "read the old password, then the new one, from the\n"
                                        "first lines of file descriptor N"},
    CommandOption{OptionId::Embed, EmbedReadHelp},
    CommandOption{OptionId::Quiet, QuietHelp},
    CommandOption{OptionId::WorkDir, WorkDirHelp},
};

constexpr std::array CleanSummary{
    CommandSummary{"clean CARRIER", "strip the hidden secret, leaving the original carrier"},
};
constexpr std::array CleanOptions{
    CommandOption{OptionId::PasswordFile, PasswordFileHelp},
    CommandOption{OptionId::PasswordStdin, PasswordStdinHelp},
    CommandOption{OptionId::PasswordFd, PasswordFdHelp},
    CommandOption{OptionId::Embed, EmbedReadHelp},
    CommandOption{OptionId::Quiet, QuietHelp},
    CommandOption{OptionId::WorkDir, WorkDirHelp},
};

constexpr std::array InfoSummary{
    CommandSummary{"info CARRIER", "show the hidden secret's name, size and format;\n"
                                   "writes nothing"},
};
constexpr std::array InfoOptions{
    CommandOption{OptionId::PasswordFile, PasswordFileHelp},
    CommandOption{OptionId::PasswordStdin, PasswordStdinHelp},
    CommandOption{OptionId::PasswordFd, PasswordFdHelp},
    CommandOption{OptionId::Embed, EmbedReadHelp},
    CommandOption{OptionId::Capacity, "print how many bytes of secret and name the carrier\n"
                                      "can embed; asks no password"},
    CommandOption{OptionId::Payload, "with --capacity: at this many bits per sample"},
    CommandOption{OptionId::Quiet, "print nothing: the exit status tells the outcome"},
    CommandOption{OptionId::WorkDir, WorkDirHelp},
};

constexpr std::array HelpSummary{
    CommandSummary{"help [COMMAND]", "show this text, or the usage of COMMAND"},
};

constexpr std::array Commands{
    CommandDeclaration{
        .word = "hide",
        .command = Command::Hide,
        .operandNames = "SECRET CARRIER TARGET",
        .operandCount = 3,
        .summary = HideSummary,
        .description =
            "Writes TARGET: the bytes of CARRIER followed by SECRET, sealed with strong\n"
            "encryption under a new password, asked twice on the terminal. TARGET gets the\n"
            "carrier's extension when it lacks it. SECRET \"-\" reads the secret from\n"
            "standard input; --name then gives the name it is stored under.\n"
            "\n"
            "Sealing keeps the secret's bytes, its name and its size (to within a bucket of\n"
            "at most 12 %) from anyone without the password, which only guessing finds, at\n"
            "about a second per guess. It does not hide that TARGET carries a hidden block,\n"
            "nor roughly how large it is. The password has 13 to 256 characters and must\n"
            "be hard to guess (about 40 bits, as a guesser reads it); an empty answer at the\n"
            "terminal offers a generated passphrase of 100 bits.\n"
            "\n"
            "With --ordinary, the secret is enciphered in the ordinary format instead, with a\n"
            "password of 5 to 12 characters: any reader of that format opens it, but so does\n"
            "a determined attacker, who can read the secret and the password from the file.",
        .options = HideOptions,
        .run = RunHideCommand,
    },
    CommandDeclaration{
        .word = "unhide",
        .command = Command::Unhide,
        .operandNames = "CARRIER",
        .operandCount = 1,
        .summary = UnhideSummary,
        .description =
            "Writes the secret hidden in CARRIER beside it as \"!\" plus its stored name, or\n"
            "where --output says. CARRIER is not changed.",
        .options = UnhideOptions,
        .run = RunUnhideCommand,
    },
    CommandDeclaration{
        .word = "passwd",
        .command = Command::Passwd,
        .operandNames = "CARRIER",
        .operandCount = 1,
        .summary = PasswdSummary,
        .description =
            "Gives the secret hidden in CARRIER a new password. The old password is checked\n"
            "first; the new one is asked only when the old one is right. A sealed file is\n"
            "sealed anew under a fresh key, once every part of it checks out, so the old\n"
            "password and an old copy open nothing of the new file; its new password follows\n"
            "the sealed rule (13 to 256 characters, hard to guess; an empty answer at the\n"
            "terminal offers a generated passphrase). An ordinary file's new password has 5\n"
            "to 12 characters.",
        .options = PasswdOptions,
        .run = RunPasswdCommand,
    },
    CommandDeclaration{
        .word = "clean",
        .command = Command::Clean,
        .operandNames = "CARRIER",
        .operandCount = 1,
        .summary = CleanSummary,
        .description =
            "Removes the secret hidden in CARRIER, so that it holds exactly the bytes it had\n"
            "before hiding. The password is checked first. The hidden part is cut off the end\n"
            "of CARRIER in place, so every name (hard link) of the file is cleaned.",
        .options = CleanOptions,
        .run = RunCleanCommand,
    },
    CommandDeclaration{
        .word = "info",
        .command = Command::Info,
        .operandNames = "CARRIER",
        .operandCount = 1,
        .summary = InfoSummary,
        .description =
            "Shows the name, the size and the format of the secret hidden in CARRIER, one\n"
            "\"key: value\" line each; for a sealed file also \"integrity: verified\" once\n"
            "every part of it authenticates, and the password hashing it asks of each guess.\n"
            "Characters that could disguise a name are shown escaped (\\u202e). Writes\n"
            "nothing. Exits as unhide does.",
        .options = InfoOptions,
        .run = RunInfoCommand,
    },
    CommandDeclaration{
        .word = "help",
        .command = Command::Help,
        .operandNames = "[COMMAND]",
        .operandCount = 0,
        .summary = HelpSummary,
    },
};

} // namespace

std::span<const OptionSpec> AllOptions()
{
    return Options;
}

std::span<const CommandDeclaration> AllCommands()
{
    return Commands;
}

const OptionSpec* FindOption(std::string_view name)
{
    const auto found = std::ranges::find_if(Options, [name](const OptionSpec& option) {
        return option.longName == name || (!option.shortName.empty() && option.shortName == name);
    });
    return found == Options.end() ? nullptr : &*found;
}

const OptionSpec& OptionFor(OptionId id)
{
    return *std::ranges::find(Options, id, &OptionSpec::id);
}

const CommandDeclaration* FindCommand(std::string_view word)
{
    const auto found = std::ranges::find(Commands, word, &CommandDeclaration::word);
    return found == Commands.end() ? nullptr : &*found;
}

const CommandDeclaration& CommandFor(Command command)
{
    return *std::ranges::find(Commands, command, &CommandDeclaration::command);
}

bool TakesOption(const CommandDeclaration& command, OptionId option)
{
    return std::ranges::find(command.options, option, &CommandOption::id) != command.options.end();
}

std::string CommandsTaking(OptionId option)
{
    std::string words;
    std::size_t remaining =
        std::ranges::count_if(Commands, [option](const CommandDeclaration& command) {
            return TakesOption(command, option);
        });
    for (const CommandDeclaration& command : Commands) {
        if (!TakesOption(command, option)) {
            continue;
        }
        words += command.word;
        --remaining;
        if (remaining > 0) {
            words += remaining == 1 ? " and " : ", ";
        }
    }
    return words;
}

} // namespace zorvane::cli
