// SPDX-License-Identifier: MIT
#include "UnhideFlow.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "HeaderStage.h"
#include "PasswordQuestions.h"
#include "PathText.h"
#include "engine/zorvane/HideFormat.h"
#include "platform/DialogService.h"

namespace zorvane {

void UnhideFlow::run(const QString& carrierPath)
{
    m_host.resetStepPictures();
    if (m_host.steps().isBusy()) {
        return;
    }
    // Unhiding starts afresh: the hide steps' choices are dropped.
    m_host.steps().forgetBeforeUnhide();
    auto opened = OpenHiddenCarrier(
        m_host,
        {.fileTitle = QStringLiteral("select the carrier file from which you want to unhide"),
         .passwordTitle = QStringLiteral("Input Password"),
         .confirmation = QStringLiteral("Are you sure to Unhide?"),
         .cancelledLine = QStringLiteral("--Unhide process is cancelled by user"),
         .startLine = QStringLiteral("--unhiding..."),
         .presetPath = carrierPath});
    if (!opened) {
        return;
    }
    // Up until the flow's last line and box.
    OperationScope operation(m_host.steps());
    const auto unhidden =
        RunCarrierOperation(m_host, operation, [&opened](const EngineContext& context) {
            return opened->carrier.unhide(context);
        });
    if (!unhidden) {
        return;
    }
    const QString unhiddenPath = pathtext::DisplayPath(*unhidden);
    const QString secretName = pathtext::DisplayPath(opened->carrier.info().secretName);
    m_host.report(QStringLiteral("--unhide file "));
    m_host.report(unhiddenPath);
    // The blank before the "!" only sets the name apart in the box; it is not part
    // of the file's name.
    static_cast<void>(m_host.dialogs().showMessage(
        QStringLiteral("The secret file has been got and saved as\n  ") +
            pathtext::DisplayPath(pathtext::FolderPart(opened->path)) + QStringLiteral("/ !") +
            secretName + QStringLiteral("\n\r"),
        MessageButtons::Ok, MessageIcon::Information, flowtexts::MessageTitle));
    m_host.report(flowtexts::Done);
}

} // namespace zorvane
