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
    if (m_host.steps().isBusy()) {
        return;
    }
    // The old password is checked before the new one is asked for; the carrier stays
    // locked meanwhile.
    auto opened = OpenHiddenCarrier(
        m_host, {.fileTitle = QStringLiteral(
                     "select the carrier files which you want to change the password"),
                 .passwordTitle = QStringLiteral("Input the old Password"),
                 .confirmation = QStringLiteral("Are you sure to change?"),
                 .cancelledLine = QStringLiteral("--the process is cancelled by user")});
    if (!opened) {
        return;
    }
    const PasswordContext guessersKnow{
        .fileNames = {opened->carrier.info().secretName,
                      pathtext::BareFileName(opened->path).toStdString()}};
    const auto newPassword = AskNewPassword(m_host, QStringLiteral("Input the new Password"),
                                            QStringLiteral("Retype the new Password"),
                                            opened->carrier.format().newPasswordRule(),
                                            pathtext::BareFileName(opened->path), guessersKnow);
    if (!newPassword) {
        return;
    }

    m_host.report(QStringLiteral("--changing..."));
    // Up until the flow's last line and box.
    OperationScope operation(m_host.steps());
    const auto rekeyed = RunCarrierOperation(
        m_host, operation, [&opened, &newPassword](const EngineContext& context) {
            return opened->carrier.changePassword(*newPassword, context);
        });
    if (!rekeyed) {
        return;
    }
    m_host.report(QStringLiteral("--change the password "));
    m_host.report(opened->path);
    m_host.report(flowtexts::Done);
}

} // namespace zorvane
