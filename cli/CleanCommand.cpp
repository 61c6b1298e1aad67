// SPDX-License-Identifier: MIT
#include "CleanCommand.h"

#include "CommandSupport.h"
#include "EmbedCommands.h"
#include "engine/zorvane/DisplayText.h"

namespace zorvane::cli {

CliResult<std::string> RunCleanCommand(CommandSession& session)
{
    if (session.arguments.embed) {
        return RunEmbeddedClean(session);
    }
    auto carrier = UnlockCarrier(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }

    // A sealed block is verified whole before anything is cut; a damaged one is left
    // in place with exit status 3.
    ProgressLine progress("cleaning...", carrier->size());
    const EngineContext context = MakeEngineContext(progress);
    if (auto cleaned = carrier->clean(context); !cleaned) {
        return std::unexpected(CliFailure::fromEngine(cleaned.error()));
    }
    return DisplayText(carrier->path()) + " has reverted to type";
}

} // namespace zorvane::cli
