#include "CleanFlow.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "HeaderStage.h"
#include "ReportEngineFailure.h"

namespace zorvane {

void CleanFlow::run()
{
    if (host_.isBusy()) {
        return;
    }
    const auto carrierPath = AskForHiddenCarrier(
        host_, {.fileTitle = QStringLiteral("select the carrier file you want to clean"),
                .passwordTitle = QStringLiteral("Input Password"),
                .confirmation = QStringLiteral("Are you sure to clean?"),
                .cancelledLine = QStringLiteral("--clean process is cancelled by user")});
    if (!carrierPath) {
        return;
    }
    host_.report(QStringLiteral("--cleanning..."));
    auto carrier = ReadHeaderOrReport(host_, *carrierPath, host_.scrambledPassword());
    if (!carrier) {
        return;
    }

    OperationScope operation(host_);
    const auto cleaned = RunOffWindow(
        host_, [&carrier, context = host_.engineContext()] { return carrier->clean(context); });
    operation.stopProgress();
    if (!cleaned) {
        ReportEngineFailure(host_, cleaned.error());
        return;
    }
    host_.report(*carrierPath);
    host_.report(QStringLiteral("--has reverted to type"));
    host_.report(flowtexts::Done);
}

} // namespace zorvane
