// SPDX-License-Identifier: MIT
#include "FlowFixture.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTest>
#include <functional>

namespace zorvane::test {
namespace {

// Escape while an operation runs: the engine stops between two blocks, the files
// stay as they were and nothing is left behind.
class StoppingOperations : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        startActiveWindow();
        if (HasFatalFailure()) {
            return;
        }
        secret = makeFile("docs/notes.txt", 500, 's');
        plain = makeFile("pics/plain.bmp", 300000, 'c');
        hidden = scratch("pics/cat.bmp");
        hideWithEngine(secret, plain, hidden, "tulip");
        forgetSoFar();
    }

    // Escape is pressed as soon as the busy flag goes up, before the first block.
    void pressEscapeOnceBusy()
    {
        QObject::connect(mainWindow.get(), &MainWindow::busyChanged, mainWindow.get(),
                         [this](bool busy) {
                             if (busy) {
                                 QTest::keyClick(mainWindow.get(), Qt::Key_Escape);
                             }
                         });
    }

    [[nodiscard]] QStringList picturesFolder() const
    {
        return QDir(scratch("pics")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString secret;
    QString plain;
    QString hidden;
};

TEST_F(StoppingOperations, StoppedOperationLeavesTheFilesAsTheyWere)
{
    struct Case
    {
        const char* name;
        std::function<void()> run;
        const char* lineBeforeStop;
    };
    const Case cases[] = {
        {"hide",
         [this] {
             chooseFiles(secret, plain);
             queueHide(scratch("pics/~plain.bmp"), "tulip");
             invoke("hideSecret");
         },
         "--hiding..."},
        {"change password",
         [this] {
             dialogs.queueFileAnswer(hidden);
             dialogs.queueInputAnswer("tulip");
             dialogs.queueMessageAnswer(MessageAnswer::Yes);
             dialogs.queueInputAnswer("daisy");
             dialogs.queueInputAnswer("daisy");
             trigger("changePasswordItem");
         },
         "--changing..."},
        {"clean",
         [this] {
             dialogs.queueFileAnswer(hidden);
             dialogs.queueInputAnswer("tulip");
             dialogs.queueMessageAnswer(MessageAnswer::Yes);
             trigger("cleanFileItem");
         },
         "--cleanning..."},
    };
    pressEscapeOnceBusy();
    const QByteArray hiddenBefore = readFile(hidden);
    const QByteArray plainBefore = readFile(plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetSoFar();
        c.run();

        EXPECT_EQ(newLines().mid(newLines().size() - 2),
                  (QStringList{c.lineBeforeStop, "--stopped"}));
        EXPECT_EQ(readFile(hidden), hiddenBefore);
        EXPECT_EQ(readFile(plain), plainBefore);
        EXPECT_EQ(picturesFolder(), (QStringList{"cat.bmp", "plain.bmp"}));
        EXPECT_TRUE(leftoverWorkFiles().isEmpty());
        EXPECT_FALSE(mainWindow->steps().isBusy());
        EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
        EXPECT_EQ(messageBoxes().size(), 1) << "the confirmation only: a stop needs no box";
    }
    EXPECT_TRUE(headerOf(hidden, "tulip").has_value()) << "the old password still opens it";
    EXPECT_EQ(mainWindow->steps().secretPath(), secret) << "a stopped hide keeps the choices";
}

TEST_F(StoppingOperations, ClosingDuringAnOperationIsIgnoredAndTheWorkGoesOn)
{
    chooseFiles(secret, plain);
    queueHide(scratch("pics/~plain.bmp"), "tulip");
    bool closedWhileBusy = true;
    QObject::connect(mainWindow.get(), &MainWindow::busyChanged, mainWindow.get(),
                     [this, &closedWhileBusy](bool busy) {
                         if (busy) {
                             closedWhileBusy = mainWindow->close();
                         }
                     });
    forgetSoFar();
    invoke("hideSecret");

    EXPECT_FALSE(closedWhileBusy);
    EXPECT_EQ(messageBoxes().size(), 1) << "the confirmation only: no question on closing";
    EXPECT_EQ(newLines().last(), "--done.");
    EXPECT_TRUE(headerOf(scratch("pics/~plain.bmp"), "tulip").has_value());
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(endProgramCalls, 0);

    EXPECT_TRUE(mainWindow->close()) << "once the work is done, closing ends the program";
    EXPECT_EQ(endProgramCalls, 1);
}

} // namespace
} // namespace zorvane::test
