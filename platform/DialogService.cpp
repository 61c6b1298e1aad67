// SPDX-License-Identifier: MIT
#include "DialogService.h"

#include <QDir>
#include <QFileInfo>

namespace zorvane {

QString DialogService::showFileDialog(const FileDialogRequest& request)
{
    const QString chosen = runFileDialog(request);
    if (!chosen.isEmpty()) {
        QDir::setCurrent(QFileInfo(chosen).absolutePath());
    }
    return chosen;
}

} // namespace zorvane
