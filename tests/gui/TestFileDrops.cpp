// SPDX-License-Identifier: MIT
#include "FlowFixture.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>

namespace zorvane::testing {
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
            mainWindow->raiseBusyFlag();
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
    EXPECT_EQ(mainWindow->secretPath(), carrier) << "the secret step takes any file";
    EXPECT_TRUE(drop({secret}, stepButton(1)));
    EXPECT_TRUE(drop({carrier}, stepButton(2)));

    EXPECT_EQ(mainWindow->secretPath(), secret);
    EXPECT_EQ(mainWindow->carrierPath(), carrier);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(newLines(), (QStringList{"--select the source file   cat.bmp ",
                                       "--select the source file   notes.txt ",
                                       "--select a carrier file   cat.bmp "}));
    EXPECT_EQ(QDir::currentPath(), QFileInfo(carrier).absolutePath()) << "as the dialog leaves it";
}

TEST_F(FileDrops, WindowTakesTheSecretFirstAndThenTheCarrier)
{
    drop({secret});
    EXPECT_EQ(mainWindow->secretPath(), secret);
    EXPECT_TRUE(mainWindow->carrierPath().isEmpty());
    drop({carrier});
    EXPECT_EQ(mainWindow->carrierPath(), carrier);

    // A third file starts over; two files at once are the secret and the carrier,
    // as the command line names them.
    const QString otherSecret = makeFile("docs/other.txt", 40);
    drop({otherSecret});
    EXPECT_EQ(mainWindow->secretPath(), otherSecret);
    EXPECT_TRUE(mainWindow->carrierPath().isEmpty());
    mainWindow->takeFiles({secret, carrier});
    EXPECT_EQ(mainWindow->secretPath(), secret);
    EXPECT_EQ(mainWindow->carrierPath(), carrier);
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
        mainWindow->setSecretPath(QString());
        forgetSoFar();
        drop(c.files, c.step == 0 ? nullptr : stepButton(c.step));
        ASSERT_FALSE(messageBoxes().isEmpty());
        EXPECT_EQ(messageBoxes().last().text, c.message);
        EXPECT_EQ(newLines().last(), c.line);
        EXPECT_TRUE(mainWindow->carrierPath().isEmpty());
        EXPECT_EQ(dialogTitles().size(), messageBoxes().size()) << "no file dialog";
    }
}

TEST_F(FileDrops, DropWhileBusyIsRefused)
{
    // Busy from before the drag, and busy since the drag entered.
    mainWindow->raiseBusyFlag();
    EXPECT_FALSE(offered({secret}));
    mainWindow->takeFiles({secret, carrier});
    mainWindow->lowerBusyFlag();
    EXPECT_FALSE(drop({secret}, stepButton(1), true));

    EXPECT_TRUE(mainWindow->secretPath().isEmpty());
    EXPECT_TRUE(newLines().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    mainWindow->lowerBusyFlag();
}

} // namespace
} // namespace zorvane::testing
