// SPDX-License-Identifier: MIT
#include "FlowFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

namespace zorvane::test {
namespace {

class FlowBusyGuards : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        start();
        mainWindow->show();
        secret = makeFile("docs/notes.txt", 40, 's');
        carrier = makeFile("pics/cat.bmp", 300, 'c');
    }

    QString secret;
    QString carrier;
};

TEST_F(FlowBusyGuards, CommandsWhileBusyChangeNothingButTheStepPictures)
{
    struct Command
    {
        const char* name;
        std::function<void()> run;
        bool resetsPictures;
    };
    const auto menu = [this](const char* item) { return [this, item] { trigger(item); }; };
    const auto clickStep = [this](int number) { return [this, number] { click(number); }; };
    const Command commands[] = {
        {"secretStep", clickStep(1), true},
        {"carrierStep", clickStep(2), true},
        {"hideStep", clickStep(3), true},
        {"unhideStep", clickStep(4), true},
        {"chooseSecretItem", menu("chooseSecretItem"), true},
        {"chooseCarrierItem", menu("chooseCarrierItem"), true},
        {"hideItem", menu("hideItem"), true},
        {"unhideItem", menu("unhideItem"), true},
        {"changePasswordItem", menu("changePasswordItem"), false},
        {"cleanFileItem", menu("cleanFileItem"), false},
        {"toolbar Hide", menu("Hide"), false},
        {"toolbar Unhide", menu("Unhide"), false},
        {"toolbar Back", menu("Back"), false},
        {"toolbar Next", menu("Next"), false},
    };
    chooseFiles(secret, carrier);
    trigger("Back");
    mainWindow->steps().raiseBusyFlag();
    for (const Command& command : commands) {
        movePointerOver(stepButton(3));
        forgetSoFar();
        // Would open the first dialog of any command that ignored the flag.
        dialogs.queueFileAnswer(carrier);

        command.run();

        EXPECT_EQ(stepButton(3)->pictureKey(), command.resetsPictures ? "hide1" : "hide2")
            << command.name;
        EXPECT_TRUE(dialogTitles().isEmpty()) << command.name;
        EXPECT_TRUE(newLines().isEmpty()) << command.name;
        EXPECT_EQ(mainWindow->steps().secretPath(), secret) << command.name;
        EXPECT_EQ(mainWindow->steps().carrierPath(), "") << command.name;
        EXPECT_EQ(mainWindow->steps().savedCarrierPath(), carrier) << command.name;
        EXPECT_TRUE(mainWindow->steps().isBackAvailable()) << command.name;
        EXPECT_TRUE(mainWindow->steps().isNextAvailable()) << command.name;
        EXPECT_TRUE(mainWindow->steps().isBusy()) << command.name;
    }
}

// The operation yields to the event loop after every block; what the user does
// meanwhile reaches the window, which must stay alive but start nothing.
TEST_F(FlowBusyGuards, ClicksDuringAHideAreIgnoredWhileHoverStaysAlive)
{
    const QString bigSecret = makeFile("docs/big.bin", 1024 * 1024, 'b');
    chooseFiles(bigSecret, carrier);
    forgetSoFar();
    const QString target = scratch("pics/out.bmp");
    queueHide(target, "tulip");

    bool ranDuringTheOperation = false;
    QTimer::singleShot(0, mainWindow.get(), [&] {
        ranDuringTheOperation = true;
        EXPECT_TRUE(mainWindow->steps().isBusy());
        EXPECT_EQ(mainWindow->cursor().shape(), Qt::WaitCursor);
        EXPECT_FALSE(child<QProgressBar>("progressBar")->isHidden());
        const qsizetype dialogsBefore = dialogs.shown().size();

        movePointerOver(stepButton(4));
        EXPECT_EQ(stepButton(4)->pictureKey(), "unhide2");
        EXPECT_EQ(statusText(), "unhide and decrypt file from a carrier file");
        click(1);
        EXPECT_EQ(stepButton(4)->pictureKey(), "unhide1") << "the click reset the pictures";
        trigger("Back");
        trigger("cleanFileItem");
        trigger("Unhide");
        EXPECT_EQ(dialogs.shown().size(), dialogsBefore);
        EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
    });
    invoke("hideSecret");

    EXPECT_TRUE(ranDuringTheOperation);
    EXPECT_EQ(newLines(), (QStringList{"--target file name   out.bmp ", "--hiding...",
                                       "--save target file ", target, "--done."}));
    ASSERT_TRUE(headerOf(target, "tulip").has_value());
    EXPECT_EQ(headerOf(target, "tulip")->secretSize, 1024u * 1024u);
    EXPECT_FALSE(mainWindow->steps().isBusy());
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
}

// The engine works off the window's thread: a timer of the window keeps firing
// through a large hide, its flush and rename included.
TEST_F(FlowBusyGuards, WindowKeepsTurningThroughALargeHide)
{
    constexpr qint64 CarrierSize = 256LL * 1024 * 1024;
    const QString bigCarrier = scratch("pics/big.bmp");
    {
        QFile file(bigCarrier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(CarrierSize));
    }
    chooseFiles(secret, bigCarrier);
    const QString target = scratch("pics/out.bmp");
    queueHide(target, "tulip");

    QElapsedTimer clock;
    QList<qint64> busyTicks;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (mainWindow->steps().isBusy()) {
            busyTicks.append(clock.elapsed());
        }
    });
    clock.start();
    watch.start();
    invoke("hideSecret");
    watch.stop();

    ASSERT_GT(QFileInfo(target).size(), CarrierSize);
    EXPECT_EQ(newLines().last(), "--done.");
    ASSERT_GE(busyTicks.size(), 2);
    qint64 longestGap = 0;
    for (qsizetype tick = 1; tick < busyTicks.size(); ++tick) {
        longestGap = std::max(longestGap, busyTicks[tick] - busyTicks[tick - 1]);
    }
    // A window that waited for the engine would tick once at the end; on a loaded
    // machine a live one may still miss a few 10 ms ticks.
    EXPECT_LT(longestGap, 1000) << busyTicks.size() << " ticks";
}

} // namespace
} // namespace zorvane::test
