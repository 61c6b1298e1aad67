#include "ChangePasswordFlow.h"

#include "FileChoice.h"
#include "FlowHost.h"
#include "FlowTexts.h"
#include "HeaderStage.h"
#include "PasswordQuestions.h"
#include "PathText.h"
#include "ReportEngineFailure.h"
#include "engine/Operations.h"
#include "platform/DialogService.h"

namespace zorvane {

void ChangePasswordFlow::run()
{
    if (host_.isBusy()) {
        return;
    }
    const auto carrierPath = ChooseHiddenCarrier(
        host_, QStringLiteral("select the carrier files which you want to change the password"));
    if (!carrierPath) {
        return;
    }
    const auto oldKey = AskPassword(host_, QStringLiteral("Input the old Password"));
    if (!oldKey) {
        return;
    }
    host_.setScrambledPassword(*oldKey);
    if (host_.dialogs().showMessage(QStringLiteral("Are you sure to change?"),
                                    MessageButtons::YesNo, MessageIcon::Information,
                                    flowtexts::MessageTitle) == MessageAnswer::No) {
        host_.Display_stateList(QStringLiteral("--the process is cancelled by user"));
        return;
    }
    // The old password is checked before the new one is asked for.
    const auto header = ReadHeaderOrReport(host_, *carrierPath, host_.scrambledPassword());
    if (!header) {
        return;
    }
    const auto newKey = AskNewPassword(host_, QStringLiteral("Input the new Password"),
                                       QStringLiteral("Retype the new Password"));
    if (!newKey) {
        return;
    }

    host_.Display_stateList(QStringLiteral("--changing..."));
    OperationScope operation(host_);
    const auto rekeyed =
        RekeyHiddenBlock(pathtext::EnginePath(*carrierPath), host_.scrambledPassword(), *newKey,
                         header->secretSize, host_.engineContext());
    operation.stopProgress();
    if (!rekeyed) {
        ReportEngineFailure(host_, rekeyed.error());
        return;
    }
    host_.Display_stateList(QStringLiteral("--change the password "));
    host_.Display_stateList(*carrierPath);
    host_.Display_stateList(flowtexts::Done);
}

} // namespace zorvane
