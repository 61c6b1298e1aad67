#include "UnhideCommand.h"

#include "CommandSupport.h"

namespace zorvane::cli {

CliResult<std::string> RunUnhideCommand(CommandSession& session)
{
    auto carrier = UnlockCarrier(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }

    ProgressLine progress("unhiding...", carrier->size());
    const auto unhidden = carrier->extract(MakeEngineContext(session.workFolder, progress));
    if (!unhidden) {
        return std::unexpected(CliFailure::fromEngine(unhidden.error()));
    }
    return "The secret file has been got and saved as " + *unhidden;
}

} // namespace zorvane::cli
