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
    // A damaged sealed block is stripped too, once its password is proven, and the
    // user is told what it was.
    auto carrier =
        UnlockCarrier(session, "Password: ", HiddenCarrier::DamagedSealedBlock::OpenForClean);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }

    ProgressLine progress("cleaning...", carrier->size());
    const EngineContext context = MakeEngineContext(progress);
    const auto intact = carrier->verifyIntegrity(context);
    if (auto cleaned = carrier->clean(context); !cleaned) {
        return std::unexpected(CliFailure::fromEngine(cleaned.error()));
    }
    const std::string reverted = DisplayText(carrier->path()) + " has reverted to type";
    if (!intact) {
        return reverted + "; the sealed block it held was damaged (" + intact.error().reason + ")";
    }
    return reverted;
}

} // namespace zorvane::cli
