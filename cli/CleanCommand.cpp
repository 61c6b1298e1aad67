#include "CleanCommand.h"

#include "CommandSupport.h"
#include "engine/Operations.h"
#include "engine/PayloadCipher.h"

namespace zorvane::cli {

CliResult<std::string> RunCleanCommand(CommandSession& session)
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
    const auto header =
        FindHideHeader(carrierPath, PasswordScramble(*password), session.workFolder);
    if (!header) {
        return std::unexpected(header.error());
    }

    ProgressLine progress("cleaning...", *carrierSize);
    if (auto cleaned = CleanCarrier(carrierPath, header->secretSize,
                                    MakeEngineContext(session.workFolder, progress));
        !cleaned) {
        return std::unexpected(CliFailure::fromEngine(cleaned.error()));
    }
    return carrierPath + " has reverted to type";
}

} // namespace zorvane::cli
