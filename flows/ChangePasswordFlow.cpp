#include "ChangePasswordFlow.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "HeaderStage.h"
#include "PasswordQuestions.h"
#include "ReportEngineFailure.h"

namespace zorvane {

void ChangePasswordFlow::run()
{
    if (host_.isBusy()) {
        return;
    }
    const auto carrierPath = AskForHiddenCarrier(
        host_, {.fileTitle = QStringLiteral(
                    "select the carrier files which you want to change the password"),
                .passwordTitle = QStringLiteral("Input the old Password"),
                .confirmation = QStringLiteral("Are you sure to change?"),
                .cancelledLine = QStringLiteral("--the process is cancelled by user")});
    if (!carrierPath) {
        return;
    }
    // The old password is checked before the new one is asked for.
    // The carrier stays locked while the new password is asked for.
    auto carrier = ReadHeaderOrReport(host_, *carrierPath, host_.scrambledPassword());
    if (!carrier) {
        return;
    }
    const auto newKey = AskNewPassword(
        host_, QStringLiteral("Input the new Password"), QStringLiteral("Retype the new Password"),
        carrier->header().sealed ? NewPasswordRule::Sealed : NewPasswordRule::Ordinary);
    if (!newKey) {
        return;
    }

    host_.report(QStringLiteral("--changing..."));
    OperationScope operation(host_);
    const auto rekeyed = RunOffWindow(host_, [&carrier, &newKey, context = host_.engineContext()] {
        return carrier->rekey(*newKey, context);
    });
    operation.stopProgress();
    if (!rekeyed) {
        ReportEngineFailure(host_, rekeyed.error());
        return;
    }
    host_.report(QStringLiteral("--change the password "));
    host_.report(*carrierPath);
    host_.report(flowtexts::Done);
}

} // namespace zorvane
