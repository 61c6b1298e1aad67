#pragma once

#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <functional>

namespace zorvane {

class DialogService;

// What the main window is given from outside, so tests can hand it scripted
// dialogs, temporary folders and a fixed clock.
struct Form1Services
{
    DialogService& dialogs;
    AppFolders folders;
    // The time of day and the date of the report lines.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Ends the program; Exit and an accepted close request call it.
    std::function<void()> endProgram = [] { QCoreApplication::quit(); };
};

} // namespace zorvane
