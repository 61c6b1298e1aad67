// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "settings/AppSettings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zorvane {

void MainWindow::toggleRunOnTray()
{
    const bool checked = m_runOnTrayItem->isChecked();
    static_cast<void>(AppSettings(settingsFile()).setRunOnTray(checked));
    // Clearing the option leaves the window where it is, also in the tray.
    if (checked) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

// The "&Files" menu is the icon's menu.
void MainWindow::goToTray()
{
    const QList<QAction*> menus = menuBar()->actions();
    m_tray.enter(menus.isEmpty() ? nullptr : menus.first()->menu());
}

void MainWindow::receiveFiles(const QStringList& paths)
{
    if (m_tray.isActive()) {
        m_tray.leave();
    } else {
        showNormal();
        raise();
        activateWindow();
    }
    if (paths.isEmpty()) {
        return;
    }
    if (m_steps.isBusy()) {
        report(QStringLiteral("--the files of a second start wait: an operation is running"));
        // Taken once the operation is over.
        m_pendingFiles = paths;
        return;
    }
    openFiles(paths);
}

} // namespace zorvane
