// SPDX-License-Identifier: MIT
#include "PasswdCommand.h"

#include "CommandSupport.h"
#include "EmbedCommands.h"
#include "engine/zorvane/DisplayText.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/TargetNames.h"

namespace zorvane::cli {

CliResult<std::string> RunPasswdCommand(CommandSession& session)
{
    if (session.arguments.embed) {
        return RunEmbeddedPasswd(session);
    }
    // The old password is proven right before the new one is asked for.
    auto carrier = UnlockCarrier(session, "Old password: ");
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    const HideFormat format = carrier->format();
    if (format.keepsPasswordReadable()) {
        NoteReadablePassword(session);
    }
    const PasswordContext guessersKnow{
        .fileNames = {carrier->info().secretName, FileNameOf(carrier->path())}};
    const auto newPassword = session.passwords.readNew(
        session.arguments.newPasswordFile,
        "New password: ", "Retype new password: ", format.newPasswordRule(), guessersKnow);
    if (!newPassword) {
        return std::unexpected(newPassword.error());
    }

    ProgressLine progress("changing...", carrier->size());
    if (auto rekeyed = carrier->changePassword(*newPassword, MakeEngineContext(progress));
        !rekeyed) {
        return std::unexpected(CliFailure::fromEngine(rekeyed.error()));
    }
    return "The password has been changed for " + DisplayText(carrier->path());
}

} // namespace zorvane::cli
