// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "settings/AppSettings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zorvane {

void MainWindow::toggleRunOnTray()
{
    const bool checked = runOnTrayItem_->isChecked();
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
    tray_.enter(menus.isEmpty() ? nullptr : menus.first()->menu());
}

void MainWindow::receiveFiles(const QStringList& paths)
{
    if (tray_.isActive()) {
        tray_.leave();
    } else {
        showNormal();
        raise();
        activateWindow();
    }
    if (paths.isEmpty()) {
        return;
    }
    if (steps_.isBusy()) {
        report(QStringLiteral("--the files of a second start wait: an operation is running"));
        // Taken once the operation is over.
        pendingFiles_ = paths;
        return;
    }
    openFiles(paths);
}

} // namespace zorvane
