// SPDX-License-Identifier: MIT
#include "ChangePasswordFlow.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "HeaderStage.h"
#include "PasswordQuestions.h"
#include "PathText.h"

namespace zorvane {

void ChangePasswordFlow::run()
{
    if (host_.steps().isBusy()) {
        return;
    }
    // The old password is checked before the new one is asked for; the carrier stays
    // locked meanwhile.
    auto opened = OpenHiddenCarrier(
        host_, {.fileTitle = QStringLiteral(
                    "select the carrier files which you want to change the password"),
                .passwordTitle = QStringLiteral("Input the old Password"),
                .confirmation = QStringLiteral("Are you sure to change?"),
                .cancelledLine = QStringLiteral("--the process is cancelled by user")});
    if (!opened) {
        return;
    }
    const PasswordContext guessersKnow{
        .fileNames = {opened->carrier.header().secretName,
                      pathtext::BareFileName(opened->path).toStdString()}};
    const auto newPassword = AskNewPassword(
        host_, QStringLiteral("Input the new Password"), QStringLiteral("Retype the new Password"),
        opened->carrier.header().sealed ? NewPasswordRule::Sealed : NewPasswordRule::Ordinary,
        pathtext::BareFileName(opened->path), guessersKnow);
    if (!newPassword) {
        return;
    }

    host_.report(QStringLiteral("--changing..."));
    // Up until the flow's last line and box.
    OperationScope operation(host_.steps());
    const auto rekeyed = RunCarrierOperation(
        host_, operation, [&opened, &newPassword](const EngineContext& context) {
            return opened->carrier.rekey(*newPassword, context);
        });
    if (!rekeyed) {
        return;
    }
    host_.report(QStringLiteral("--change the password "));
    host_.report(opened->path);
    host_.report(flowtexts::Done);
}

} // namespace zorvane
