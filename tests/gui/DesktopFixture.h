// SPDX-License-Identifier: MIT
#pragma once

#include "MainWindowFixture.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/ScriptedTrayIcon.h"

#include <memory>

namespace zorvane::test {

// The main window with stand-ins for the desktop around it: a scripted
// notification area, a recorder of opened web and mail addresses, and a folder
// of its own for the help documents (empty until a test writes them).
class DesktopFixture : public MainWindowFixture
{
protected:
    MainWindow& startDesktopWindow();

    [[nodiscard]] QString helpFolder() const; // with a trailing "/"

    // Lets queued work (deferred hides, deletions of closed windows) happen.
    static void settle();

    // The window of type T made by the main window, or null when there is none.
    template<typename T>
    [[nodiscard]] T* window(const char* name) const
    {
        return mainWindow->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

    std::shared_ptr<ScriptedTrayIcon> tray = std::make_shared<ScriptedTrayIcon>();
    std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
};

} // namespace zorvane::test
