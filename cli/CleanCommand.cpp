#include "CleanCommand.h"

#include "CommandSupport.h"
#include "engine/Operations.h"

namespace zorvane::cli {

CliResult<std::string> RunCleanCommand(CommandSession& session)
{
    const std::string& carrierPath = session.arguments.operands.at(0);
    const auto carrier = UnlockCarrier(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }

    ProgressLine progress("cleaning...", carrier->size);
    if (auto cleaned = CleanCarrier(carrierPath, carrier->header.secretSize,
                                    MakeEngineContext(session.workFolder, progress));
        !cleaned) {
        return std::unexpected(CliFailure::fromEngine(cleaned.error()));
    }
    return carrierPath + " has reverted to type";
}

} // namespace zorvane::cli
