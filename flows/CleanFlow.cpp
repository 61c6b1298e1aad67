// SPDX-License-Identifier: MIT
#include "CleanFlow.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "HeaderStage.h"
#include "PasswordQuestions.h"

namespace zorvane {

void CleanFlow::run()
{
    if (host_.steps().isBusy()) {
        return;
    }
    auto opened = OpenHiddenCarrier(
        host_, {.fileTitle = QStringLiteral("select the carrier file you want to clean"),
                .passwordTitle = QStringLiteral("Input Password"),
                .confirmation = QStringLiteral("Are you sure to clean?"),
                .cancelledLine = QStringLiteral("--clean process is cancelled by user"),
                .startLine = QStringLiteral("--cleanning...")});
    if (!opened) {
        return;
    }
    // Up until the flow's last line.
    OperationScope operation(host_.steps());
    const auto cleaned =
        RunCarrierOperation(host_, operation, [&opened](const EngineContext& context) {
            return opened->carrier.clean(context);
        });
    if (!cleaned) {
        return;
    }
    host_.report(opened->path);
    host_.report(QStringLiteral("--has reverted to type"));
    host_.report(flowtexts::Done);
}

} // namespace zorvane
