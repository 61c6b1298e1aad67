// SPDX-License-Identifier: MIT
#include "FlowFixture.h"

#include <QProgressBar>

namespace zorvane::test {
namespace {

using CleanFlow = FlowFixture;

TEST_F(CleanFlow, CleanedFileHoldsTheCarrierFromBeforeHiding)
{
    start();
    const QString secret = makeFile("docs/notes.txt", 700, 's');
    const QString plain = makeFile("pics/plain.bmp", 300, 'c');
    const QString hidden = scratch("pics/cat.bmp");
    hideWithEngine(secret, plain, hidden, "tulip");
    // Clean leaves the hide steps' choices and the pictures alone.
    chooseFiles(secret, plain);
    mainWindow->show();
    movePointerOver(stepButton(3));
    forgetSoFar();

    dialogs.queueFileAnswer(hidden);
    dialogs.queueInputAnswer("tulip");
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
    trigger("cleanFileItem");

    EXPECT_EQ(readFile(hidden), readFile(plain));
    EXPECT_EQ(newLines(), (QStringList{"--select the carrier file   cat.bmp", "--cleanning...",
                                       hidden, "--has reverted to type", "--done."}));
    EXPECT_EQ(messageBoxes().size(), 1) << "only the confirmation";
    EXPECT_EQ(mainWindow->steps().secretPath(), secret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), plain);
    EXPECT_EQ(stepButton(3)->pictureKey(), "hide2");
    EXPECT_EQ(busyRaised, 1);
    EXPECT_FALSE(mainWindow->steps().isBusy());
    EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
    EXPECT_TRUE(leftoverWorkFiles().isEmpty());
}

} // namespace
} // namespace zorvane::test
