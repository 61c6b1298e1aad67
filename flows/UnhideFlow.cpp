// SPDX-License-Identifier: MIT
#include "UnhideFlow.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "HeaderStage.h"
#include "PasswordQuestions.h"
#include "PathText.h"
#include "engine/Operations.h"
#include "platform/DialogService.h"

namespace zorvane {

void UnhideFlow::run(const QString& carrierPath)
{
    host_.resetStepPictures();
    if (host_.steps().isBusy()) {
        return;
    }
    // Unhiding starts afresh: the hide steps' choices are dropped.
    host_.steps().forgetBeforeUnhide();
    auto opened = OpenHiddenCarrier(
        host_,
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
    OperationScope operation(host_.steps());
    const auto unhidden =
        RunCarrierOperation(host_, operation, [&opened](const EngineContext& context) {
            return opened->carrier.extract(context);
        });
    if (!unhidden) {
        return;
    }
    const QString unhiddenPath = pathtext::DisplayPath(*unhidden);
    const QString secretName = pathtext::DisplayPath(opened->carrier.header().secretName);
    host_.report(QStringLiteral("--unhide file "));
    host_.report(unhiddenPath);
    // The blank before the "!" only sets the name apart in the box; it is not part
    // of the file's name.
    static_cast<void>(host_.dialogs().showMessage(
        QStringLiteral("The secret file has been got and saved as\n  ") +
            pathtext::DisplayPath(pathtext::FolderPart(opened->path)) + QStringLiteral("/ !") +
            secretName + QStringLiteral("\n\r"),
        MessageButtons::Ok, MessageIcon::Information, flowtexts::MessageTitle));
    host_.report(flowtexts::Done);
}

} // namespace zorvane
