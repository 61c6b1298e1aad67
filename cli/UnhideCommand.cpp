#include "UnhideCommand.h"

#include "CommandSupport.h"
#include "engine/Operations.h"

namespace zorvane::cli {

CliResult<std::string> RunUnhideCommand(CommandSession& session)
{
    const std::string& carrierPath = session.arguments.operands.at(0);
    const auto carrier = UnlockCarrier(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }

    ProgressLine progress("unhiding...", carrier->size);
    const auto unhidden = ExtractSecretFile(carrierPath, carrier->key, carrier->header,
                                            MakeEngineContext(session.workFolder, progress));
    if (!unhidden) {
        return std::unexpected(CliFailure::fromEngine(unhidden.error()));
    }
    return "The secret file has been got and saved as " + *unhidden;
}

} // namespace zorvane::cli
