#include "MainWindow.h"
#include "SingleInstanceCheck.h"
#include "engine/AppInfo.h"
#include "engine/LeftoverSweep.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogService.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <optional>

using namespace zorvane;

namespace {

constexpr const char* HelpText =
    R"(Usage: zorvane [OPTIONS] [FILE...]

Opens the Zorvane window, which hides one file (the secret) inside a picture or
sound file (the carrier), and unhides, re-keys and cleans such files.

Options:
  -h, --help     show this text
  -v, --version  show the version

FILE arguments are accepted and ignored. The command-line front end over the
same engine is zorvane-cli.
)";

// Answers --help and --version before the window system is touched, so that both
// work without a display. Other arguments, Qt's own ones included, are left to
// QApplication. Returns the exit status when the program should stop here.
std::optional<int> AnswerInformationOptions(int argc, char* argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments << QString::fromLocal8Bit(argv[index]);
    }
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options may be Qt's (-platform, -style); they are not refused here.
    static_cast<void>(parser.parse(arguments));
    if (parser.isSet(help)) {
        std::fputs(HelpText, stdout);
    } else if (parser.isSet(version)) {
        std::printf("zorvane %.*s\n", static_cast<int>(appinfo::Version.size()),
                    appinfo::Version.data());
    } else {
        return std::nullopt;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = AnswerInformationOptions(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    // Also names the per-user application folder.
    QApplication::setApplicationName(QStringLiteral("zorvane"));
    // Ties the windows to the installed .desktop file (icon and name on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zorvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/zorvane.svg")));

    QtDialogService dialogs;
    const AppFolders folders = AppFolders::forCurrentUser();
    SingleInstance instance(folders.appFolder);
    if (!SingleInstanceCheck::mayStart(instance, dialogs)) {
        return 0;
    }
    // Killed runs of earlier versions left their work files here.
    zorvane::SweepWorkFolder(folders.appFolder.toStdString());

    MainWindow window(MainWindowServices{dialogs, folders});
    dialogs.setParentWindow(&window);
    window.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return QApplication::exec();
}
