// SPDX-License-Identifier: MIT
#include "HideCommand.h"

#include "CommandSupport.h"
#include "engine/DisplayText.h"
#include "engine/Operations.h"
#include "engine/PayloadCipher.h"
#include "engine/TargetExtension.h"

namespace zorvane::cli {
CliResult<std::string> RunHideCommand(CommandSession& session)
{
    const std::string& secretPath = session.arguments.operands.at(0);
    const std::string& carrierPath = session.arguments.operands.at(1);
    const std::string& typedTarget = session.arguments.operands.at(2);

    // Every check that can refuse the input runs before a password is asked.
    const auto secretSize =
        CheckInputFile(secretPath, MinSecretSize, "the secret file is too small");
    if (!secretSize) {
        return std::unexpected(secretSize.error());
    }
    const bool seal = !session.arguments.ordinary;
    if (auto storable = seal ? CheckSecretForSealing(secretPath) : CheckSecretForHiding(secretPath);
        !storable) {
        return std::unexpected(CliFailure::fromEngine(storable.error()));
    }
    const auto carrierSize =
        CheckInputFile(carrierPath, MinCarrierSize, "the carrier file must be more than 100Byte");
    if (!carrierSize) {
        return std::unexpected(carrierSize.error());
    }
    if (NamesFolder(typedTarget)) {
        return std::unexpected(CliFailure{ExitCode::Usage, "the target must name a file"});
    }
    const std::string targetPath = AdjustTargetExtension(typedTarget, carrierPath);
    if (auto free = RefuseExistingFile(targetPath, session.arguments.force); !free) {
        return std::unexpected(free.error());
    }

    const auto password =
        session.passwords.readNew(session.arguments.passwordFile, "Password: ", "Retype password: ",
                                  seal ? NewPasswordRule::Sealed : NewPasswordRule::Ordinary);
    if (!password) {
        return std::unexpected(password.error());
    }

    ProgressLine progress("hiding...", *secretSize + *carrierSize);
    const EngineContext context = MakeEngineContext(session.workFolder, progress);
    const auto hide = seal ? HideSealedSecret : HideSecret;
    if (auto hidden =
            hide(secretPath, carrierPath, targetPath, PasswordScramble(*password), context);
        !hidden) {
        return std::unexpected(CliFailure::fromEngine(hidden.error()));
    }
    if (seal) {
        return "The secret file has been sealed with strong encryption and saved as " +
               DisplayText(targetPath);
    }
    return "The secret file has been hidden and saved as " + DisplayText(targetPath);
}

} // namespace zorvane::cli
