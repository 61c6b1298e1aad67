// SPDX-License-Identifier: MIT
#include "AppFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zorvane {

AppFolders AppFolders::forCurrentUser()
{
    AppFolders folders;
    folders.appFolder =
        withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    folders.homeFolder = withTrailingSlash(QDir::homePath());
    // Without its folder the program still runs: settings then read as defaults
    // and the report tells that it cannot save its file.
    static_cast<void>(preparePrivateFolder(folders.appFolder));
    return folders;
}

bool AppFolders::preparePrivateFolder(const QString& folder)
{
    // Only ever a folder of the program's own, never "/" of an unknown location.
    if (folder.isEmpty() || QDir(folder).isRoot()) {
        return false;
    }
    if (!QDir().mkpath(folder)) {
        return false;
    }
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString AppFolders::withTrailingSlash(const QString& folder)
{
    QString result = folder;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/'))) {
        result.chop(1);
    }
    if (!result.endsWith(QLatin1Char('/'))) {
        result.append(QLatin1Char('/'));
    }
    return result;
}

} // namespace zorvane
