#include "Form1.h"
#include "SingleInstanceCheck.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogService.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

using namespace zorvane;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Also names the per-user application folder.
    QApplication::setApplicationName(QStringLiteral("zorvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/zorvane.svg")));

    QtDialogService dialogs;
    const AppFolders folders = AppFolders::forCurrentUser();
    SingleInstance instance(folders.appFolder);
    if (!SingleInstanceCheck::mayStart(instance, dialogs)) {
        return 0;
    }

    Form1 form(Form1Services{dialogs, folders});
    dialogs.setParentWindow(&form);
    form.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = form.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form.move(frame.topLeft());
    }
    form.show();
    return QApplication::exec();
}
