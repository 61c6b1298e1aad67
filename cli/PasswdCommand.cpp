#include "PasswdCommand.h"

#include "CommandSupport.h"
#include "engine/Operations.h"
#include "engine/PayloadCipher.h"

namespace zorvane::cli {

CliResult<std::string> RunPasswdCommand(CommandSession& session)
{
    const std::string& carrierPath = session.arguments.operands.at(0);

    const auto carrierSize =
        CheckInputFile(carrierPath, MinCarrierSize, "the file must be more than 100Byte");
    if (!carrierSize) {
        return std::unexpected(carrierSize.error());
    }
    const auto oldPassword =
        session.passwords.readCurrent(session.arguments.passwordFile, "Old password: ");
    if (!oldPassword) {
        return std::unexpected(oldPassword.error());
    }
    const std::string oldKey = PasswordScramble(*oldPassword);
    // The old password is proven right before the new one is asked for.
    const auto header = FindHideHeader(carrierPath, oldKey, session.workFolder);
    if (!header) {
        return std::unexpected(header.error());
    }
    const auto newPassword = session.passwords.readNew(session.arguments.newPasswordFile,
                                                       "New password: ", "Retype new password: ");
    if (!newPassword) {
        return std::unexpected(newPassword.error());
    }

    ProgressLine progress("changing...", *carrierSize);
    if (auto rekeyed =
            RekeyHiddenBlock(carrierPath, oldKey, PasswordScramble(*newPassword),
                             header->secretSize, MakeEngineContext(session.workFolder, progress));
        !rekeyed) {
        return std::unexpected(CliFailure::fromEngine(rekeyed.error()));
    }
    return "The password has been changed for " + carrierPath;
}

} // namespace zorvane::cli
