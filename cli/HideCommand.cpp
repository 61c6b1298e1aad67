// SPDX-License-Identifier: MIT
#include "HideCommand.h"

#include "CommandSupport.h"
#include "EmbedCommands.h"
#include "StandardInputSecret.h"
#include "engine/zorvane/DisplayText.h"
#include "engine/zorvane/EmbeddedCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/ReadablePassword.h"
#include "engine/zorvane/TargetNames.h"

namespace zorvane::cli {
namespace {

CliResult<SecretToHide> OpenSecretFile(const std::string& secretPath, const HideFormat& format)
{
    const auto secretSize =
        CheckInputFile(secretPath, MinSecretSize, "the secret file is too small");
    if (!secretSize) {
        return std::unexpected(secretSize.error());
    }
    auto secret = format.openSecret(secretPath);
    if (!secret) {
        return std::unexpected(CliFailure::fromEngine(secret.error()));
    }
    return std::move(*secret);
}

// "hide - ...": the secret is all of standard input, stored under --name.
CliResult<SecretToHide> ReadSecretFromStdin(const CommandSession& session,
                                            const std::string& targetPath, const HideFormat& format)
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
    auto secret = format.takeSecret(std::move(*input), *session.arguments.secretName);
    if (!secret) {
        return std::unexpected(CliFailure::fromEngine(secret.error()));
    }
    return std::move(*secret);
}

// The last line of a hide that went well.
std::string HiddenLine(const HideFormat& format, bool embedded, const std::string& targetPath)
{
    if (embedded) {
        return "The secret file has been sealed with strong encryption, embedded in the "
               "carrier's samples and saved as " +
               DisplayText(targetPath);
    }
    return std::string(format.seals() ? "The secret file has been sealed with strong encryption"
                                      : "The secret file has been hidden") +
           " and saved as " + DisplayText(targetPath);
}

} // namespace

CliResult<std::string> RunHideCommand(CommandSession& session)
{
    const std::string& secretPath = session.arguments.operands.at(0);
    const std::string& carrierPath = session.arguments.operands.at(1);
    const std::string& typedTarget = session.arguments.operands.at(2);
    const bool secretFromStdin = secretPath == StandardStreamName;
    const HideFormat format =
        session.arguments.ordinary ? HideFormat::Ordinary() : HideFormat::Sealed();
    const bool embedded = session.arguments.embed;
    const auto payload = EmbeddingPayload(session);
    if (!payload) {
        return std::unexpected(payload.error());
    }

    // Every check that can refuse the input runs before a password is asked; standard
    // input, which may be long, is read only once the files have passed theirs.
    std::optional<SecretToHide> secret;
    if (!secretFromStdin) {
        auto opened = OpenSecretFile(secretPath, format);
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
        auto read = ReadSecretFromStdin(session, targetPath, format);
        if (!read) {
            return std::unexpected(read.error());
        }
        secret = std::move(*read);
    }
    if (embedded) {
        if (auto fits =
                CheckEmbeddingFits(carrierPath, secret->input.size + secret->name.size(), *payload);
            !fits) {
            return std::unexpected(fits.error());
        }
    }

    if (format.keepsPasswordReadable()) {
        NoteReadablePassword(session);
    }
    // A carrier that ends in an ordinary block gives its password away: a sealed one must
    // stay clear of it.
    const auto readable =
        format.keepsPasswordReadable() ? std::nullopt : ReadOrdinaryPassword(carrierPath);
    const PasswordContext guessersKnow{
        .fileNames = {secret->name, FileNameOf(carrierPath), FileNameOf(targetPath)},
        .readablePassword = readable ? &*readable : nullptr};
    const auto password = session.passwords.readNew(
        session.arguments.passwordFile, "Password: ", "Retype password: ", format.newPasswordRule(),
        guessersKnow);
    if (!password) {
        return std::unexpected(password.error());
    }

    ProgressLine progress("hiding...", secret->input.size + *carrierSize);
    const EngineContext context = MakeEngineContext(progress);
    if (auto hidden =
            embedded ? EmbedSecret(*secret, carrierPath, targetPath, *password, context, *payload)
                     : format.hide(*secret, carrierPath, targetPath, *password, context);
        !hidden) {
        return std::unexpected(CliFailure::fromEngine(hidden.error()));
    }
    return HiddenLine(format, embedded, targetPath);
}

} // namespace zorvane::cli
