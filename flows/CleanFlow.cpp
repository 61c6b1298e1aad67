#include "CleanFlow.h"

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

void CleanFlow::run()
{
    if (host_.isBusy()) {
        return;
    }
    const auto carrierPath =
        ChooseHiddenCarrier(host_, QStringLiteral("select the carrier file you want to clean"));
    if (!carrierPath) {
        return;
    }
    const auto key = AskPassword(host_, QStringLiteral("Input Password"));
    if (!key) {
        return;
    }
    host_.setScrambledPassword(*key);
    if (host_.dialogs().showMessage(QStringLiteral("Are you sure to clean?"), MessageButtons::YesNo,
                                    MessageIcon::Information,
                                    flowtexts::MessageTitle) == MessageAnswer::No) {
        host_.Display_stateList(QStringLiteral("--clean process is cancelled by user"));
        return;
    }
    host_.Display_stateList(QStringLiteral("--cleanning..."));
    const auto header = ReadHeaderOrReport(host_, *carrierPath, host_.scrambledPassword());
    if (!header) {
        return;
    }

    OperationScope operation(host_);
    const auto cleaned =
        CleanCarrier(pathtext::EnginePath(*carrierPath), header->secretSize, host_.engineContext());
    operation.stopProgress();
    if (!cleaned) {
        ReportEngineFailure(host_, cleaned.error());
        return;
    }
    host_.Display_stateList(*carrierPath);
    host_.Display_stateList(QStringLiteral("--has reverted to type"));
    host_.Display_stateList(flowtexts::Done);
}

} // namespace zorvane
