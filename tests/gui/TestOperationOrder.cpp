// SPDX-License-Identifier: MIT
#include "FlowFixture.h"

#include <QLabel>
#include <QTest>
#include <functional>

namespace zorvane::test {
namespace {

// The order in which the window's state changes around an operation: the busy flag
// comes down only after the flow's last line and box, Unhide drops the hide choices
// boxes first, and a close request while busy is refused without a word.
class OperationOrder : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        start();
        secret = makeFile("docs/notes.txt", 700, 's');
        plain = makeFile("pics/plain.bmp", 3000, 'c');
        hidden = scratch("pics/cat.bmp");
        hideWithEngine(secret, plain, hidden, "tulip");
    }

    [[nodiscard]] QString marker(const char* name) const
    {
        return child<QLabel>(name)->property("pictureKey").toString();
    }

    QString secret;
    QString plain;
    QString hidden;
};

TEST_F(OperationOrder, BusyFlagDropsAfterTheLastLineAndBox)
{
    struct Case
    {
        const char* name;
        std::function<void()> run;
        qsizetype boxesWhenDone; // message boxes shown when the flag came down
    };
    const Case cases[] = {
        {"hide",
         [this] {
             chooseFiles(secret, plain);
             queueHide(scratch("pics/~plain.bmp"), "tulip");
             forgetSoFar();
             invoke("hideSecret");
         },
         1},
        {"unhide",
         [this] {
             dialogs.queueFileAnswer(hidden);
             dialogs.queueInputAnswer("tulip");
             dialogs.queueMessageAnswer(MessageAnswer::Yes);
             forgetSoFar();
             invoke("unhideFile");
         },
         2},
        {"change password",
         [this] {
             dialogs.queueFileAnswer(hidden);
             dialogs.queueInputAnswer("tulip");
             dialogs.queueMessageAnswer(MessageAnswer::Yes);
             dialogs.queueInputAnswer("daisy");
             dialogs.queueInputAnswer("daisy");
             forgetSoFar();
             trigger("changePasswordItem");
         },
         1},
        {"clean",
         [this] {
             dialogs.queueFileAnswer(hidden);
             dialogs.queueInputAnswer("daisy");
             dialogs.queueMessageAnswer(MessageAnswer::Yes);
             forgetSoFar();
             trigger("cleanFileItem");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString lastLineWhenDown;
        qsizetype boxesWhenDown = -1;
        const auto watch = QObject::connect(
            mainWindow.get(), &MainWindow::busyChanged, mainWindow.get(), [&](bool busy) {
                if (!busy) {
                    lastLineWhenDown = newLines().value(newLines().size() - 1);
                    boxesWhenDown = messageBoxes().size();
                }
            });
        c.run();
        QObject::disconnect(watch);
        EXPECT_EQ(lastLineWhenDown, "--done.") << newLines().join("\n").toStdString();
        EXPECT_EQ(boxesWhenDown, c.boxesWhenDone);
        EXPECT_EQ(messageBoxes().size(), c.boxesWhenDone) << "nothing shown after it";
    }
}

TEST_F(OperationOrder, UnhideStartsFromTheChoicesAsBackAndNextLeftThem)
{
    enum class Step
    {
        Back,
        Next
    };
    struct Case
    {
        const char* name;
        bool chooseSecret;
        bool chooseCarrier;
        std::vector<Step> steps;
        bool back; // availability once Unhide has dropped the choices
        bool next;
    };
    const Case cases[] = {
        {"nothing chosen", false, false, {}, false, false},
        {"secret chosen", true, false, {}, false, false},
        {"both chosen", true, true, {}, false, false},
        // The cleared secret box still sees the saved carrier: Back stays on.
        {"both chosen, Back", true, true, {Step::Back}, true, true},
        {"both chosen, Back twice", true, true, {Step::Back, Step::Back}, false, true},
        {"secret chosen, Back", true, false, {Step::Back}, false, true},
        {"both chosen, Back, Next", true, true, {Step::Back, Step::Next}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow.reset();
        start();
        if (c.chooseSecret) {
            dialogs.queueFileAnswer(secret);
            invoke("chooseSecret");
        }
        if (c.chooseCarrier) {
            dialogs.queueFileAnswer(plain);
            invoke("chooseCarrier");
        }
        for (const Step step : c.steps) {
            trigger(step == Step::Back ? "Back" : "Next");
        }
        forgetSoFar();

        invoke("unhideFile"); // the file dialog is cancelled

        EXPECT_EQ(mainWindow->steps().secretPath(), "");
        EXPECT_EQ(mainWindow->steps().carrierPath(), "");
        EXPECT_EQ(mainWindow->steps().savedSecretPath(), "");
        EXPECT_EQ(mainWindow->steps().savedCarrierPath(), "");
        EXPECT_EQ(marker("secretMarker"), "no");
        EXPECT_EQ(marker("carrierMarker"), "no");
        EXPECT_EQ(mainWindow->steps().isBackAvailable(), c.back);
        EXPECT_EQ(mainWindow->steps().isNextAvailable(), c.next);
        EXPECT_TRUE(newLines().isEmpty());
    }
}

} // namespace
} // namespace zorvane::test
