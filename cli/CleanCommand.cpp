#include "CleanCommand.h"

#include "CommandSupport.h"

namespace zorvane::cli {

CliResult<std::string> RunCleanCommand(CommandSession& session)
{
    auto carrier = UnlockCarrier(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }

    ProgressLine progress("cleaning...", carrier->size());
    if (auto cleaned = carrier->clean(MakeEngineContext(session.workFolder, progress)); !cleaned) {
        return std::unexpected(CliFailure::fromEngine(cleaned.error()));
    }
    return carrier->path() + " has reverted to type";
}

} // namespace zorvane::cli
