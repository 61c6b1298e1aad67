// SPDX-License-Identifier: MIT
#include "HideCommand.h"

#include "CommandSupport.h"
#include "StandardInputSecret.h"
#include "engine/format/SealedEnvelope.h"
#include "engine/operations/HidingTarget.h"
#include "engine/zorvane/DisplayText.h"
#include "engine/zorvane/Hide.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/TargetNames.h"

namespace zorvane::cli {
namespace {

// The secret, open and measured, and the name it is stored under.
struct SecretToHide
{
    SecretInput input;
    std::string name;
};

CliResult<void> CheckStoredName(const SecretToHide& secret, bool seal)
{
    if (seal) {
        if (const auto problem = SealedNameProblem(secret.name); !problem.empty()) {
            return std::unexpected(CliFailure{ExitCode::Usage, "Cannot hide \"" +
                                                                   DisplayText(secret.name) +
                                                                   "\": " + std::string(problem)});
        }
        return {};
    }
    if (auto storable = CheckSecretName(secret.name, secret.input.size); !storable) {
        EngineError error = storable.error();
        error.path = secret.name;
        return std::unexpected(CliFailure::fromEngine(error));
    }
    return {};
}

CliResult<SecretToHide> OpenSecretFile(const std::string& secretPath, bool seal)
{
    const auto secretSize =
        CheckInputFile(secretPath, MinSecretSize, "the secret file is too small");
    if (!secretSize) {
        return std::unexpected(secretSize.error());
    }
    if (auto storable = seal ? CheckSecretForSealing(secretPath) : CheckSecretForHiding(secretPath);
        !storable) {
        return std::unexpected(CliFailure::fromEngine(storable.error()));
    }
    auto input = OpenSecretInput(secretPath);
    if (!input) {
        return std::unexpected(CliFailure::fromEngine(input.error()));
    }
    return SecretToHide{std::move(*input), FileNameOf(secretPath)};
}

// "hide - ...": the secret is all of standard input, stored under --name.
CliResult<SecretToHide> ReadSecretFromStdin(const CommandSession& session,
                                            const std::string& targetPath, bool seal)
{
    const auto slash = targetPath.rfind('/');
    const std::string targetFolder =
        slash == std::string::npos ? "." : targetPath.substr(0, slash + 1);
    auto input = ReadSecretFromStandardInput(targetFolder, session.workFolder);
    if (!input) {
        return std::unexpected(input.error());
    }
    if (input->size < MinSecretSize) {
        return std::unexpected(CliFailure{ExitCode::Usage, "the secret file is too small"});
    }
    SecretToHide secret{std::move(*input), *session.arguments.secretName};
    if (auto named = CheckStoredName(secret, seal); !named) {
        return std::unexpected(named.error());
    }
    return secret;
}

} // namespace

CliResult<std::string> RunHideCommand(CommandSession& session)
{
    const std::string& secretPath = session.arguments.operands.at(0);
    const std::string& carrierPath = session.arguments.operands.at(1);
    const std::string& typedTarget = session.arguments.operands.at(2);
    const bool secretFromStdin = secretPath == StandardStreamName;
    const bool seal = !session.arguments.ordinary;

    // Every check that can refuse the input runs before a password is asked; standard
    // input, which may be long, is read only once the files have passed theirs.
    std::optional<SecretToHide> secret;
    if (!secretFromStdin) {
        auto opened = OpenSecretFile(secretPath, seal);
        if (!opened) {
            return std::unexpected(opened.error());
        }
        secret = std::move(*opened);
    }
    const auto carrierSize = CheckInputFile(carrierPath, MinCarrierSize, CarrierTooSmallMessage);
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
    if (secretFromStdin) {
        auto read = ReadSecretFromStdin(session, targetPath, seal);
        if (!read) {
            return std::unexpected(read.error());
        }
        secret = std::move(*read);
    }

    if (!seal) {
        NoteReadablePassword(session);
    }
    const PasswordContext guessersKnow{
        .fileNames = {secret->name, FileNameOf(carrierPath), FileNameOf(targetPath)}};
    const auto password = session.passwords.readNew(
        session.arguments.passwordFile, "Password: ", "Retype password: ",
        seal ? NewPasswordRule::Sealed : NewPasswordRule::Ordinary, guessersKnow);
    if (!password) {
        return std::unexpected(password.error());
    }

    ProgressLine progress("hiding...", secret->input.size + *carrierSize);
    const EngineContext context = MakeEngineContext(progress);
    if (auto hidden = seal ? HideOpenSealedSecret(secret->input, secret->name, carrierPath,
                                                  targetPath, *password, context)
                           : HideOpenSecret(secret->input, secret->name, carrierPath, targetPath,
                                            *password, context);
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
