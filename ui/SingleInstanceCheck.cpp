// SPDX-License-Identifier: MIT
#include "SingleInstanceCheck.h"

#include "QtText.h"
#include "identity/AppInfo.h"
#include "platform/DialogService.h"
#include "platform/SingleInstance.h"

namespace zorvane {

bool SingleInstanceCheck::mayStart(SingleInstance& instance, DialogService& dialogs,
                                   const std::function<bool()>& handOver)
{
    if (instance.tryAcquire()) {
        return true;
    }
    if (handOver && handOver()) {
        return false;
    }
    static_cast<void>(dialogs.showMessage(QStringLiteral("Zorvane is already running! "),
                                          MessageButtons::Ok, MessageIcon::Information,
                                          ToQString(appinfo::Title)));
    return false;
}

} // namespace zorvane
