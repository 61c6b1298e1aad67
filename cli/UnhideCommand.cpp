#include "UnhideCommand.h"

#include "CommandSupport.h"
#include "engine/Operations.h"
#include "engine/PayloadCipher.h"

namespace zorvane::cli {

CliResult<std::string> RunUnhideCommand(CommandSession& session)
{
    const std::string& carrierPath = session.arguments.operands.at(0);

    const auto carrierSize =
        CheckInputFile(carrierPath, MinCarrierSize, "the file must be more than 100Byte");
    if (!carrierSize) {
        return std::unexpected(carrierSize.error());
    }
    const auto password =
        session.passwords.readCurrent(session.arguments.passwordFile, "Password: ");
    if (!password) {
        return std::unexpected(password.error());
    }
    const std::string key = PasswordScramble(*password);
    const auto header = FindHideHeader(carrierPath, key, session.workFolder);
    if (!header) {
        return std::unexpected(header.error());
    }

    ProgressLine progress("unhiding...", *carrierSize);
    const auto unhidden = ExtractSecretFile(carrierPath, key, *header,
                                            MakeEngineContext(session.workFolder, progress));
    if (!unhidden) {
        return std::unexpected(CliFailure::fromEngine(unhidden.error()));
    }
    return "The secret file has been got and saved as " + *unhidden;
}

} // namespace zorvane::cli
