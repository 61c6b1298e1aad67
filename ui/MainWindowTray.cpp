// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "QtText.h"
#include "engine/AppInfo.h"
#include "settings/SettingKeys.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace zorvane {

void MainWindow::toggleRunOnTray()
{
    const bool checked = storeCheckMark(*runOnTrayItem_, settingkeys::TrayKey);
    // Clearing the option leaves the window where it is, also in the tray.
    if (checked) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void MainWindow::goToTray()
{
    TrayIcon& tray = *services_.trayIcon;
    if (tray.isShown()) {
        return;
    }
    tray.onLeftPress([this] { restoreFromTray(); });
    tray.onRightPress([this] { showTrayMenu(); });
    if (!tray.add(windowIcon(), ToQString(appinfo::Name))) {
        // No notification area: the window stays minimized on the taskbar.
        return;
    }
    const QList<QAction*> menus = menuBar()->actions();
    trayMenu_ = menus.isEmpty() ? nullptr : menus.first()->menu();
    // With this window hidden, closing another window of the program (a help
    // window, a dialog) must not end it; it ends through Exit only.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Hidden once the minimize that brought us here is through: hiding from within
    // it brings the window back wrongly on some desktops, and at start-up the
    // window is shown after it loads.
    QTimer::singleShot(0, this, [this] {
        if (services_.trayIcon->isShown()) {
            hide();
        }
    });
}

void MainWindow::receiveFiles(const QStringList& paths)
{
    if (services_.trayIcon->isShown()) {
        restoreFromTray();
    } else {
        showNormal();
        raise();
        activateWindow();
    }
    if (paths.isEmpty()) {
        return;
    }
    if (isBusy()) {
        report(QStringLiteral("--the files of a second start wait: an operation is running"));
        // Taken once the operation is over.
        pendingFiles_ = paths;
        return;
    }
    openFiles(paths);
}

void MainWindow::restoreFromTray()
{
    services_.trayIcon->remove();
    showNormal();
    raise();
    activateWindow();
}

// The "&Files" menu at the pointer; its items run their usual handlers while the
// window stays hidden.
void MainWindow::showTrayMenu()
{
    if (trayMenu_ == nullptr) {
        return;
    }
    trayMenu_->popup(QCursor::pos());
}

} // namespace zorvane
