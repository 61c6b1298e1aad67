// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AppFolders.h"
#include "platform/HelpDocuments.h"
#include "platform/QtTrayIcon.h"
#include "platform/QtUrlOpener.h"

#include <QCoreApplication>
#include <QDateTime>
#include <functional>
#include <memory>

namespace zorvane {

class DialogService;

// What the main window is given from outside, so tests can hand it scripted
// dialogs, temporary folders, a fixed clock and stand-ins for the desktop.
struct MainWindowServices
{
    DialogService& dialogs;
    AppFolders folders;
    // The time of day and the date of the report lines.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Ends the program; Exit and an accepted close request call it.
    std::function<void()> endProgram = [] { QCoreApplication::quit(); };
    // The icon in the notification area while the window is in the tray.
    std::shared_ptr<TrayIcon> trayIcon = std::make_shared<QtTrayIcon>();
    // Opens the home page and the support mail address.
    std::shared_ptr<UrlOpener> urlOpener = std::make_shared<QtUrlOpener>();
    // The help and licence documents.
    HelpDocuments helpDocuments = HelpDocuments::besideProgram();
};

} // namespace zorvane
