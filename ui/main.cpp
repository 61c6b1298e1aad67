// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "QtText.h"
#include "SingleInstanceCheck.h"
#include "engine/zorvane/CoreDumpGuard.h"
#include "engine/zorvane/LeftoverSweep.h"
#include "identity/AppInfo.h"
#include "platform/AppFolders.h"
#include "platform/InstanceChannel.h"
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
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

using namespace zorvane;

namespace {

constexpr const char* HelpText =
    R"(Usage: zorvane [OPTIONS] [SECRET [CARRIER]]
       zorvane [OPTIONS] CARRIER

Opens the Zorvane window, which hides one file (the secret) inside a picture or
sound file (the carrier), and unhides, re-keys and cleans such files.

Options:
  -h, --help     show this text
  -v, --version  show the version

Of two files, the picture or sound file (.bmp, .jpg or .jpeg, .gif, .wav) is the
carrier and the other the secret, in either order, with the checks of their
steps. One picture or sound file is a carrier to unhide from; any other single
file is the secret. Of more files, the first other file and the first picture or
sound are used, and the window says so.
When Zorvane runs already, the files go to its window, which comes forward.

The window needs a display; the command-line front end over the same engine,
zorvane-cli, works without one.
)";

constexpr const char* NoDisplayLine =
    "zorvane: cannot open a display, and the window needs one; zorvane-cli works without one\n";

// Qt ends the program with a fatal message (and an abort) when no window system can
// be reached. While the application starts, its messages are held back here, and a
// fatal one gives the user one plain line and exit status 1 instead.
QList<std::pair<QtMsgType, QString>> HeldStartMessages;

void StartMessageHandler(QtMsgType type, const QMessageLogContext& /*context*/,
                         const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs(NoDisplayLine, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    HeldStartMessages.append({type, message});
}

// Starts the application; a missing display ends the program in the handler above.
// Messages held back meanwhile go out as usual once it started.
std::unique_ptr<QApplication> StartApplication(int& argc, char* argv[])
{
    const QtMessageHandler previous = qInstallMessageHandler(StartMessageHandler);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const auto& [type, message] : std::exchange(HeldStartMessages, {})) {
        qt_message_output(type, QMessageLogContext(), message);
    }
    return app;
}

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
    const std::unique_ptr<QApplication> app = StartApplication(argc, argv);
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
    // A second start hands its files to the running window, which opens them.
    const auto handOver = [&files, &folders] {
        return InstanceChannel::handOver(folders.appFolder, *files);
    };
    if (!SingleInstanceCheck::mayStart(instance, dialogs, handOver)) {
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
    InstanceChannel channel;
    static_cast<void>(channel.listen(
        folders.appFolder, [&window](const QStringList& paths) { window.receiveFiles(paths); }));
    // Once the window is up, so that the checks' message boxes show over it.
    QTimer::singleShot(0, &window, [&window, &files] { window.openFiles(*files); });
    return QApplication::exec();
}
