// SPDX-License-Identifier: MIT
#include "CleanFlow.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "HeaderStage.h"
#include "PasswordQuestions.h"

namespace zorvane {

void CleanFlow::run()
{
    if (m_host.steps().isBusy()) {
        return;
    }
    auto opened = OpenHiddenCarrier(
        m_host, {.fileTitle = QStringLiteral("select the carrier file you want to clean"),
                 .passwordTitle = QStringLiteral("Input Password"),
                 .confirmation = QStringLiteral("Are you sure to clean?"),
                 .cancelledLine = QStringLiteral("--clean process is cancelled by user"),
                 .startLine = QStringLiteral("--cleanning...")});
    if (!opened) {
        return;
    }
    // Up until the flow's last line.
    OperationScope operation(m_host.steps());
    const auto cleaned =
        RunCarrierOperation(m_host, operation, [&opened](const EngineContext& context) {
            return opened->carrier.clean(context);
        });
    if (!cleaned) {
        return;
    }
    m_host.report(opened->path);
    m_host.report(QStringLiteral("--has reverted to type"));
    m_host.report(flowtexts::Done);
}

} // namespace zorvane
