// SPDX-License-Identifier: MIT
#include "FlowFixture.h"

#include <QFile>
#include <QProgressBar>

namespace zorvane::test {
namespace {

class UnhideFlow : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        start();
        secret = makeFile("docs/notes.txt", 700, 's');
        plain = makeFile("pics/plain.bmp", 300, 'c');
    }

    QString secret;
    QString plain;
};

TEST_F(UnhideFlow, UnhidingWritesTheSecretBesideTheCarrierAndNamesIt)
{
    const QString hidden = scratch("pics/cat.bmp");
    hideWithEngine(secret, plain, hidden, "tulip");
    const QByteArray hiddenBytes = readFile(hidden);
    // Choices of the hide steps, one of them set aside by Back.
    chooseFiles(secret, plain);
    trigger("Back");
    mainWindow->show();
    movePointerOver(stepButton(4));
    forgetSoFar();

    dialogs.queueFileAnswer(hidden);
    dialogs.queueInputAnswer("tulip");
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
    trigger("Unhide");

    const QString unhidden = scratch("pics/!notes.txt");
    EXPECT_EQ(readFile(unhidden), readFile(secret));
    EXPECT_EQ(readFile(hidden), hiddenBytes);
    EXPECT_EQ(newLines(), (QStringList{"--select the carrier file   cat.bmp", "--unhiding...",
                                       "--unhide file ", unhidden, "--done."}));
    ASSERT_EQ(messageBoxes().size(), 2);
    EXPECT_EQ(messageBoxes()[1].text, "The secret file has been got and saved as\n  " +
                                          scratch("pics") + "/ !notes.txt\n\r");
    EXPECT_EQ(messageBoxes()[1].icon, MessageIcon::Information);
    EXPECT_EQ(messageBoxes()[1].title, Title);

    EXPECT_EQ(stepPictures(), (QStringList{"secret1", "carrier1", "hide1", "unhide1"}));
    EXPECT_EQ(mainWindow->steps().secretPath(), "");
    EXPECT_EQ(mainWindow->steps().carrierPath(), "");
    EXPECT_EQ(mainWindow->steps().savedCarrierPath(), "");
    EXPECT_EQ(busyRaised, 1);
    EXPECT_FALSE(mainWindow->steps().isBusy());
    EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
    EXPECT_TRUE(leftoverWorkFiles().isEmpty());
}

TEST_F(UnhideFlow, AnyPasswordLengthIsAcceptedForReading)
{
    const QString hidden = scratch("pics/cat.bmp");
    hideWithEngine(secret, plain, hidden, "x");
    dialogs.queueFileAnswer(hidden);
    dialogs.queueInputAnswer("x");
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
    invoke("unhideFile");
    EXPECT_EQ(readFile(scratch("pics/!notes.txt")), readFile(secret));
}

TEST_F(UnhideFlow, RefusesToReplaceTheCarrierItself)
{
    // A secret named "a.bmp" hidden in "!a.bmp" would unhide onto that very file.
    const QString namedLikeTarget = makeFile("docs/a.bmp", 50, 'q');
    const QString hidden = scratch("pics/!a.bmp");
    hideWithEngine(namedLikeTarget, plain, hidden, "tulip");
    const QByteArray hiddenBytes = readFile(hidden);

    dialogs.queueFileAnswer(hidden);
    dialogs.queueInputAnswer("tulip");
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
    invoke("unhideFile");

    EXPECT_EQ(readFile(hidden), hiddenBytes);
    const QStringList lines = newLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], "--failed: Cannot unhide \"" + hidden +
                            "\": the hidden file would replace the carrier itself");
    ASSERT_EQ(messageBoxes().size(), 2);
    EXPECT_EQ(messageBoxes()[1].text, lines[2].mid(10));
    EXPECT_EQ(messageBoxes()[1].icon, MessageIcon::Stop);
    EXPECT_FALSE(mainWindow->steps().isBusy());
}

} // namespace
} // namespace zorvane::test
