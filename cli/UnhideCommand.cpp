// SPDX-License-Identifier: MIT
#include "UnhideCommand.h"

#include "CommandSupport.h"
#include "EmbedCommands.h"
#include "StandardOutput.h"
#include "engine/zorvane/DisplayText.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/TargetNames.h"

#include <cerrno>
#include <unistd.h>

namespace zorvane::cli {
namespace {

// The secret goes to standard output through a descriptor of its own, so that
// closing it at the end leaves the process's standard output as it was.
CliResult<void> ExtractToStandardOutput(HiddenCarrier& carrier, const EngineContext& context)
{
    const int descriptor = ::dup(STDOUT_FILENO);
    if (descriptor < 0) {
        return std::unexpected(StandardOutputFailure(errno));
    }
    PosixFile output(descriptor, "standard output");
    if (auto written = carrier.unhideToStream(output, context); !written) {
        return std::unexpected(CliFailure::fromEngine(written.error()));
    }
    if (auto closed = output.close(); !closed) {
        return std::unexpected(CliFailure::fromEngine(closed.error()));
    }
    return {};
}

} // namespace

CliResult<std::string> RunUnhideCommand(CommandSession& session)
{
    if (session.arguments.embed) {
        return RunEmbeddedUnhide(session);
    }
    const CliArguments& arguments = session.arguments;
    const bool toStandardOutput = arguments.outputPath == StandardStreamName;
    // A chosen output file is checked before the password is asked.
    if (arguments.outputPath && !toStandardOutput) {
        if (NamesFolder(*arguments.outputPath)) {
            return std::unexpected(CliFailure{ExitCode::Usage, "the output must name a file"});
        }
        if (auto free = RefuseExistingFile(*arguments.outputPath, arguments.force); !free) {
            return std::unexpected(free.error());
        }
    }
    auto carrier = UnlockCarrier(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }

    ProgressLine progress("unhiding...", carrier->size());
    const EngineContext context = MakeEngineContext(progress);
    if (toStandardOutput) {
        if (auto written = ExtractToStandardOutput(*carrier, context); !written) {
            return std::unexpected(written.error());
        }
        return std::string(); // the secret itself was the output
    }
    Result<std::string> unhidden;
    if (arguments.outputPath) {
        unhidden = carrier->unhideTo(*arguments.outputPath, context);
    } else {
        const std::string beside = UnhiddenFilePath(carrier->path(), carrier->info().secretName);
        if (auto free = RefuseExistingFile(beside, arguments.force); !free) {
            return std::unexpected(free.error());
        }
        unhidden = carrier->unhide(context);
    }
    if (!unhidden) {
        return std::unexpected(CliFailure::fromEngine(unhidden.error()));
    }
    return "The secret file has been got and saved as " + DisplayText(*unhidden);
}

} // namespace zorvane::cli
