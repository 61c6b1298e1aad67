// SPDX-License-Identifier: MIT
#include "CliMain.h"

#include "CliArguments.h"
#include "CommandSession.h"
#include "CommandTable.h"
#include "ExitCode.h"
#include "HelpText.h"
#include "PasswordInput.h"
#include "StandardOutput.h"
#include "WorkFolder.h"
#include "engine/zorvane/LeftoverSweep.h"
#include "identity/AppInfo.h"

#include <algorithm>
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
    const auto declared =
        std::ranges::find(AllCommands(), session.arguments.command, &CommandDeclaration::command);
    if (declared == AllCommands().end() || declared->run == nullptr) {
        return std::unexpected(CliFailure{ExitCode::Usage, "no command given"});
    }
    return declared->run(session);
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
