#include "DesktopFixture.h"

#include <QCoreApplication>
#include <QDir>

namespace zorvane::testing {

Form1& DesktopFixture::startDesktopForm()
{
    Form1Services services{dialogs, AppFolders{appFolder(), homeFolder()}};
    services.clock = [] { return Now; };
    services.endProgram = [this] { ++endProgramCalls; };
    services.trayIcon = tray;
    services.urlOpener = urls;
    services.helpDocuments = HelpDocuments(helpFolder());
    form = std::make_unique<Form1>(std::move(services));
    return *form;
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

} // namespace zorvane::testing
