// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "settings/AppSettings.h"

#include <QAction>
#include <QApplication>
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
    if (paths.isEmpty()) {
        return;
    }
    if (m_steps.isBusy()) {
        report(QStringLiteral("--the files of a second start wait: an operation is running"));
    }
    m_pendingFiles = paths;
    openHandedOverFiles();
}

// Opened inside a flow, the files would start a second flow within it, or change the
// paths the first one works on.
bool MainWindow::isTaken() const
{
    return m_steps.isBusy() || m_holdingInput || m_dialogs.isShowing() ||
           QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

void MainWindow::openHandedOverFiles()
{
    if (m_pendingFiles.isEmpty()) {
        return;
    }
    if (isTaken()) {
        m_pendingFilesTimer.start();
        return;
    }
    m_pendingFilesTimer.stop();
    if (m_tray.isActive()) {
        m_tray.leave();
    } else {
        showNormal();
        raise();
        activateWindow();
    }
    openFiles(std::exchange(m_pendingFiles, {}));
}

} // namespace zorvane
