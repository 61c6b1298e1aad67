#include "InfoCommand.h"

#include "CommandSupport.h"

namespace zorvane::cli {

CliResult<std::string> RunInfoCommand(CommandSession& session)
{
    const auto carrier = UnlockCarrier(session, "Password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    const HideHeader& header = carrier->header();
    return "name: " + header.secretName + "\nsize: " + std::to_string(header.secretSize) +
           " bytes\nformat: " + (header.sealed ? "sealed" : "standard");
}

} // namespace zorvane::cli
