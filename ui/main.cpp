// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "QtText.h"
#include "SingleInstanceCheck.h"
#include "engine/AppInfo.h"
#include "engine/CoreDumpGuard.h"
#include "engine/LeftoverSweep.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogService.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <optional>

using namespace zorvane;

namespace {

constexpr const char* HelpText =
    R"(Usage: zorvane [OPTIONS] [SECRET [CARRIER]]

Opens the Zorvane window, which hides one file (the secret) inside a picture or
sound file (the carrier), and unhides, re-keys and cleans such files.

Options:
  -h, --help     show this text
  -v, --version  show the version

SECRET and CARRIER are chosen in the window as if they were dropped on it, with
the same checks. The command-line front end over the same engine is zorvane-cli.
)";

constexpr qsizetype MostFileArguments = 2;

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

// The files named on the command line, as absolute paths; Qt's own options are
// gone from the arguments by now. Nothing when the command line is wrong (said
// on stderr).
std::optional<QStringList> FileArguments()
{
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser.addOption(
        QCommandLineOption(QStringList{QStringLiteral("v"), QStringLiteral("version")}));
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "zorvane: %s\nTry 'zorvane --help'.\n",
                     qPrintable(parser.errorText()));
        return std::nullopt;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > MostFileArguments) {
        std::fputs("zorvane: at most two files, the secret and the carrier\n"
                   "Try 'zorvane --help'.\n",
                   stderr);
        return std::nullopt;
    }
    QStringList paths;
    for (const QString& file : files) {
        paths.append(QFileInfo(file).absoluteFilePath());
    }
    return paths;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!KeepMemoryOutOfCoreDumps()) {
        std::fputs("zorvane: warning: passwords could not be kept out of core dumps\n", stderr);
    }
    if (const std::optional<int> status = AnswerInformationOptions(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    // Also names the per-user application folder.
    QApplication::setApplicationName(QStringLiteral("zorvane"));
    // Ties the windows to the installed .desktop file (icon and name on Wayland).
    QGuiApplication::setDesktopFileName(ToQString(appinfo::AppId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/zorvane.svg")));

    const std::optional<QStringList> files = FileArguments();
    if (!files) {
        return 2;
    }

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
    // Once the window is up, so that the checks' message boxes show over it.
    QTimer::singleShot(0, &window, [&window, &files] { window.takeFiles(*files); });
    return QApplication::exec();
}
