// SPDX-License-Identifier: MIT
#include "DesktopFixture.h"

#include <QCoreApplication>
#include <QDir>

namespace zorvane::test {

MainWindow& DesktopFixture::startDesktopWindow()
{
    MainWindowServices services{dialogs, AppFolders{appFolder(), homeFolder()}};
    services.clock = [] { return Now; };
    services.endProgram = [this] { ++endProgramCalls; };
    services.trayIcon = tray;
    services.urlOpener = urls;
    services.helpDocuments = HelpDocuments(helpFolder());
    mainWindow = std::make_unique<MainWindow>(std::move(services));
    return *mainWindow;
}

QString DesktopFixture::helpFolder() const
{
    const QString folder = scratchFolder() + QStringLiteral("help/");
    QDir().mkpath(folder);
    return folder;
}

void DesktopFixture::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace zorvane::test
