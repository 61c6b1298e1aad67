// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace zorvane {

// The two folders the program works with, each with a trailing "/".
struct AppFolders
{
    // Private per-user folder: settings file, report file, work files, lock file.
    QString appFolder;
    // Where the file dialogs start by default.
    QString homeFolder;

    // The folders of the user running the program; creates the application
    // folder when absent and keeps it private (mode 0700).
    [[nodiscard]] static AppFolders forCurrentUser();

    // Creates `folder` and its parents when absent and makes it private (0700).
    // Returns false when that could not be done.
    [[nodiscard]] static bool preparePrivateFolder(const QString& folder);

    // `folder` with exactly one trailing "/".
    [[nodiscard]] static QString withTrailingSlash(const QString& folder);
};

} // namespace zorvane
