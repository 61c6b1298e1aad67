// SPDX-License-Identifier: MIT
#include "FlowFixture.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace zorvane::test {
namespace {

class FileDrops : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        start();
        secret = makeFile("docs/notes.txt", 500, 's');
        carrier = makeFile("pics/cat.bmp", 3000, 'c');
    }

    // Drags the files over `target` (a step button, or the window's background)
    // and drops them there, as the window system delivers it; `raiseBusyFlag`
    // raises the busy flag between the two. Returns whether the drop was accepted.
    bool drop(const QStringList& paths, QWidget* target = nullptr, bool raiseBusyFlag = false)
    {
        const QPoint at = placeOf(target);
        const std::unique_ptr<QMimeData> data = filesData(paths);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mainWindow.get(), &enter);
        EXPECT_TRUE(enter.isAccepted()) << "offered";
        if (!enter.isAccepted()) {
            return false;
        }
        if (raiseBusyFlag) {
            mainWindow->steps().raiseBusyFlag();
        }
        QDropEvent event(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mainWindow.get(), &event);
        QApplication::processEvents();
        return event.isAccepted();
    }

    // Whether the window takes the files when they are dragged onto it.
    bool offered(const QStringList& paths)
    {
        const std::unique_ptr<QMimeData> data = filesData(paths);
        QDragEnterEvent enter(placeOf(nullptr), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(mainWindow.get(), &enter);
        return enter.isAccepted();
    }

    static std::unique_ptr<QMimeData> filesData(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        data->setUrls(urls);
        return data;
    }

    [[nodiscard]] QPoint placeOf(QWidget* target) const
    {
        return target == nullptr ? QPoint(5, 150)
                                 : target->mapTo(mainWindow.get(), target->rect().center());
    }

    QString secret;
    QString carrier;
};

TEST_F(FileDrops, FileOnAStepIsChosenAsInTheDialog)
{
    EXPECT_TRUE(drop({carrier}, stepButton(1)));
    EXPECT_EQ(mainWindow->steps().secretPath(), carrier) << "the secret step takes any file";
    EXPECT_TRUE(drop({secret}, stepButton(1)));
    EXPECT_TRUE(drop({carrier}, stepButton(2)));

    EXPECT_EQ(mainWindow->steps().secretPath(), secret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(newLines(), (QStringList{"--select the source file   cat.bmp ",
                                       "--select the source file   notes.txt ",
                                       "--select a carrier file   cat.bmp "}));
    EXPECT_EQ(QDir::currentPath(), QFileInfo(carrier).absolutePath()) << "as the dialog leaves it";
}

TEST_F(FileDrops, WindowTakesTheSecretFirstAndThenTheCarrier)
{
    drop({secret});
    EXPECT_EQ(mainWindow->steps().secretPath(), secret);
    EXPECT_TRUE(mainWindow->steps().carrierPath().isEmpty());
    drop({carrier});
    EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);

    // A third file starts over; two files at once are the secret and the carrier,
    // as the command line names them.
    const QString otherSecret = makeFile("docs/other.txt", 40);
    drop({otherSecret});
    EXPECT_EQ(mainWindow->steps().secretPath(), otherSecret);
    EXPECT_TRUE(mainWindow->steps().carrierPath().isEmpty());
    mainWindow->takeFiles({secret, carrier});
    EXPECT_EQ(mainWindow->steps().secretPath(), secret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FileDrops, DroppedFilesMeetTheDialogsChecks)
{
    const QString tiny = makeFile("pics/tiny.bmp", 50);
    struct Case
    {
        const char* name;
        QStringList files;
        int step;
        QString message;
        QString line;
    };
    const Case cases[] = {
        {"carrier before a secret",
         {carrier},
         2,
         "select the secret file need to be hidden first",
         "--not select the source file"},
        {"no such file",
         {scratch("gone.txt")},
         1,
         "The file\n  " + scratch("gone.txt") + "\ndoes not exist",
         "--the file does not exist"},
        {"carrier too small",
         {secret, tiny},
         0,
         "the carrier file must be more than 100Byte  ",
         "--the carrier file is too small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow->steps().setSecretPath(QString());
        forgetSoFar();
        drop(c.files, c.step == 0 ? nullptr : stepButton(c.step));
        ASSERT_FALSE(messageBoxes().isEmpty());
        EXPECT_EQ(messageBoxes().last().text, c.message);
        EXPECT_EQ(newLines().last(), c.line);
        EXPECT_TRUE(mainWindow->steps().carrierPath().isEmpty());
        EXPECT_EQ(dialogTitles().size(), messageBoxes().size()) << "no file dialog";
    }
}

// Where files go, by where they land or how the program was given them, and
// what the user then sees.
TEST_F(FileDrops, FilesGoWhereTheUserMeansThem)
{
    const QString other = makeFile("docs/other.txt", 300, 'o');
    const QString textCarrier = makeFile("docs/long.txt", 3000, 't');
    const QString folder = scratch("docs");
    enum class Given
    {
        OnSecret,
        OnCarrier,
        OnUnhide,
        OnBackground,
        AsArguments,
    };
    struct Case
    {
        const char* name;
        Given given;
        QStringList files;
        bool secretChosenFirst;
        QString secretAfter; // bare names; "" when none
        QString carrierAfter;
        QString firstLine; // the first new report line
        QString box;       // the start of the first message box, if any
    };
    const Case cases[] = {
        {"secret step",
         Given::OnSecret,
         {secret},
         false,
         "notes.txt",
         "",
         "--select the source file   notes.txt ",
         ""},
        {"carrier step",
         Given::OnCarrier,
         {carrier},
         true,
         "notes.txt",
         "cat.bmp",
         "--select a carrier file   cat.bmp ",
         ""},
        {"unhide step: unhide from it, no dialog",
         Given::OnUnhide,
         {carrier},
         true,
         "",
         "",
         "--select the carrier file   cat.bmp",
         ""},
        {"two files anywhere",
         Given::OnUnhide,
         {secret, carrier},
         false,
         "notes.txt",
         "cat.bmp",
         "--select the source file   notes.txt ",
         ""},
        {"two files, the picture first",
         Given::OnBackground,
         {carrier, secret},
         false,
         "notes.txt",
         "cat.bmp",
         "--select the source file   notes.txt ",
         ""},
        {"three files dropped",
         Given::OnBackground,
         {other, textCarrier, carrier},
         false,
         "other.txt",
         "cat.bmp",
         "--only two of 3 files are used",
         "Zorvane takes two files at a time: the secret and the carrier.\nUsed:\n  " + other},
        {"picture beside a chosen secret",
         Given::OnBackground,
         {carrier},
         true,
         "notes.txt",
         "cat.bmp",
         "--select a carrier file   cat.bmp ",
         ""},
        {"other file beside a chosen secret",
         Given::OnBackground,
         {other},
         true,
         "other.txt",
         "",
         "--select the source file   other.txt ",
         ""},
        {"argument: one picture",
         Given::AsArguments,
         {carrier},
         false,
         "",
         "",
         "--select the carrier file   cat.bmp",
         ""},
        {"argument: one other file",
         Given::AsArguments,
         {secret},
         false,
         "notes.txt",
         "",
         "--select the source file   notes.txt ",
         ""},
        {"arguments: secret and carrier",
         Given::AsArguments,
         {secret, carrier},
         false,
         "notes.txt",
         "cat.bmp",
         "--select the source file   notes.txt ",
         ""},
        {"arguments: the picture first",
         Given::AsArguments,
         {carrier, secret},
         false,
         "notes.txt",
         "cat.bmp",
         "--select the source file   notes.txt ",
         ""},
        {"arguments: three files",
         Given::AsArguments,
         {secret, carrier, other},
         false,
         "notes.txt",
         "cat.bmp",
         "--only the first two of 3 files are used",
         "Zorvane takes two files at a time: the secret and the carrier.\nUsed:\n  " + secret},
        {"arguments: text as carrier",
         Given::AsArguments,
         {secret, textCarrier},
         false,
         "notes.txt",
         "",
         "--select the source file   notes.txt ",
         "The file\n  " + textCarrier + "\nis not a picture or sound file"},
        {"argument: a folder",
         Given::AsArguments,
         {folder},
         false,
         "",
         "",
         "--the file is a folder",
         "The file\n  " + folder + "\nis a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow->steps().setSecretPath(c.secretChosenFirst ? secret : QString());
        mainWindow->steps().setCarrierPath(QString());
        forgetSoFar();
        switch (c.given) {
        case Given::OnSecret:
            EXPECT_TRUE(drop(c.files, stepButton(1)));
            break;
        case Given::OnCarrier:
            EXPECT_TRUE(drop(c.files, stepButton(2)));
            break;
        case Given::OnUnhide:
            EXPECT_TRUE(drop(c.files, stepButton(4)));
            break;
        case Given::OnBackground:
            EXPECT_TRUE(drop(c.files));
            break;
        case Given::AsArguments:
            mainWindow->openFiles(c.files);
            break;
        }
        const auto bare = [](const QString& path) { return QFileInfo(path).fileName(); };
        EXPECT_EQ(bare(mainWindow->steps().secretPath()), c.secretAfter);
        EXPECT_EQ(bare(mainWindow->steps().carrierPath()), c.carrierAfter);
        ASSERT_FALSE(newLines().isEmpty());
        EXPECT_EQ(newLines().first(), c.firstLine);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(messageBoxes().isEmpty());
        } else {
            ASSERT_FALSE(messageBoxes().isEmpty());
            EXPECT_TRUE(messageBoxes().first().text.startsWith(c.box))
                << messageBoxes().first().text.toStdString();
        }
        EXPECT_FALSE(std::ranges::any_of(dialogs.shown(), [](const ShownDialog& shown) {
            return shown.kind == ShownDialog::Kind::FileOpen;
        })) << "no file dialog";
    }
}

TEST_F(FileDrops, StepUnderTheDragLightsUpWhenItWouldTakeTheFile)
{
    const QString text = makeFile("docs/long.txt", 3000, 't');
    const std::unique_ptr<QMimeData> picture = filesData({carrier});
    const std::unique_ptr<QMimeData> notPicture = filesData({text});
    const auto drag = [this](QMimeData* data, int step) {
        QDragEnterEvent enter(placeOf(stepButton(step)), Qt::CopyAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(mainWindow.get(), &enter);
        return enter.isAccepted();
    };
    EXPECT_TRUE(drag(picture.get(), 4));
    EXPECT_EQ(stepPictures(), (QStringList{"secret1", "carrier1", "hide1", "unhide2"}));
    EXPECT_TRUE(drag(picture.get(), 2));
    EXPECT_EQ(stepPictures(), (QStringList{"secret1", "carrier2", "hide1", "unhide1"}));
    EXPECT_FALSE(drag(notPicture.get(), 2)) << "the carrier step takes pictures and sounds only";
    EXPECT_EQ(stepPictures(), (QStringList{"secret1", "carrier1", "hide1", "unhide1"}));
    QDragLeaveEvent leave;
    EXPECT_TRUE(drag(picture.get(), 1));
    QApplication::sendEvent(mainWindow.get(), &leave);
    EXPECT_EQ(stepPictures(), (QStringList{"secret1", "carrier1", "hide1", "unhide1"}));
}

TEST_F(FileDrops, DropWhileBusyIsRefused)
{
    // Busy from before the drag, and busy since the drag entered.
    mainWindow->steps().raiseBusyFlag();
    EXPECT_FALSE(offered({secret}));
    mainWindow->takeFiles({secret, carrier});
    mainWindow->openFiles({secret, carrier});
    mainWindow->steps().lowerBusyFlag();
    EXPECT_FALSE(drop({secret}, stepButton(1), true));

    EXPECT_TRUE(mainWindow->steps().secretPath().isEmpty());
    EXPECT_TRUE(newLines().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    mainWindow->steps().lowerBusyFlag();
}

} // namespace
} // namespace zorvane::test
