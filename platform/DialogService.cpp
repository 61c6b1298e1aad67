// SPDX-License-Identifier: MIT
#include "DialogService.h"

#include <QDir>
#include <QFileInfo>

namespace zorvane {

QList<FileFilter> FileDialogRequest::filterPairs() const
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<FileFilter> pairs;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) {
            continue;
        }
        pairs.append({parts[i], parts[i + 1]});
    }
    return pairs;
}

QString DialogService::showFileDialog(const FileDialogRequest& request)
{
    const QString chosen = runFileDialog(request);
    if (!chosen.isEmpty()) {
        QDir::setCurrent(QFileInfo(chosen).absolutePath());
    }
    return chosen;
}

} // namespace zorvane
