// SPDX-License-Identifier: MIT
#include "ReportEngineFailure.h"

#include "FlowServices.h"
#include "FlowTexts.h"
#include "platform/DialogService.h"

namespace zorvane {

void ReportEngineFailure(FlowServices& host, const EngineError& error)
{
    if (error.kind == ErrorKind::Stopped) {
        // The user asked for it and the files are as they were: a line says so, no box.
        host.report(QStringLiteral("--stopped"));
        return;
    }
    const QString message = QString::fromStdString(error.message());
    if (error.kind == ErrorKind::Damaged) {
        host.report(QStringLiteral("--the hidden information in this file is damaged"));
    } else {
        host.report(QStringLiteral("--failed: ") + message);
    }
    static_cast<void>(host.dialogs().showMessage(message, MessageButtons::Ok, MessageIcon::Stop,
                                                 flowtexts::MessageTitle));
}

} // namespace zorvane
