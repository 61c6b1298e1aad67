// SPDX-License-Identifier: MIT
#include "CliMain.h"

#include "CleanCommand.h"
#include "CliArguments.h"
#include "ExitCode.h"
#include "HelpText.h"
#include "HideCommand.h"
#include "InfoCommand.h"
#include "PasswdCommand.h"
#include "PasswordInput.h"
#include "StandardOutput.h"
#include "UnhideCommand.h"
#include "WorkFolder.h"
#include "engine/zorvane/LeftoverSweep.h"
#include "identity/AppInfo.h"

#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

namespace zorvane::cli {
namespace {

int Fail(const CliFailure& failure)
{
    // stdio rather than iostreams, whose start-up every run would pay.
    const std::string line = "zorvane-cli: " + failure.message + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    return static_cast<int>(failure.code);
}

CliResult<std::string> RunCommand(CommandSession& session)
{
    switch (session.arguments.command) {
    case Command::Hide:
        return RunHideCommand(session);
    case Command::Unhide:
        return RunUnhideCommand(session);
    case Command::Passwd:
        return RunPasswdCommand(session);
    case Command::Clean:
        return RunCleanCommand(session);
    case Command::Info:
        return RunInfoCommand(session);
    case Command::Help:
    case Command::Version:
        break;
    }
    return std::unexpected(CliFailure{ExitCode::Usage, "no command given"});
}

} // namespace

int RunCli(std::span<const std::string> arguments)
{
    const auto parsed = ParseCliArguments(arguments);
    if (!parsed) {
        return Fail({ExitCode::Usage, parsed.error()});
    }
    std::string output;
    if (parsed->command == Command::Help) {
        output = parsed->helpTopic ? CommandHelpText(*parsed->helpTopic) : HelpText();
    } else if (parsed->command == Command::Version) {
        output = "zorvane-cli " + std::string(appinfo::Version) + '\n';
    } else {
        const auto workFolder = PrepareWorkFolder(parsed->workDir);
        if (!workFolder) {
            return Fail(workFolder.error());
        }
        // Killed runs of earlier versions left their work files here; a folder that
        // does not exist has none.
        SweepWorkFolder(*workFolder);
        PasswordInput passwords(parsed->passwordStdin ? std::optional<int>(STDIN_FILENO)
                                                      : parsed->passwordFd);
        CommandSession session{*parsed, passwords, *workFolder};
        const auto outcome = RunCommand(session);
        if (!outcome) {
            return Fail(outcome.error());
        }
        if (!parsed->quiet && !outcome->empty()) {
            output = *outcome + '\n';
        }
    }
    if (auto written = WriteStandardOutput(output); !written) {
        return Fail(written.error());
    }
    return static_cast<int>(ExitCode::Success);
}

} // namespace zorvane::cli
