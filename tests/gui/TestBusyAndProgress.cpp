// SPDX-License-Identifier: MIT
#include "MainWindowFixture.h"
#include "ui/ProgressDisplay.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace zorvane::test {
namespace {

class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

using BusyAndProgress = MainWindowFixture;

TEST_F(BusyAndProgress, WaitPointerFollowsTheBusyFlag)
{
    startMainWindow();
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);

    mainWindow->steps().raiseBusyFlag();
    EXPECT_TRUE(mainWindow->steps().isBusy());
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::WaitCursor);

    mainWindow->steps().lowerBusyFlag();
    EXPECT_FALSE(mainWindow->steps().isBusy());
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BusyAndProgress, ExitAndCloseAreRefusedSilentlyWhileBusy)
{
    startMainWindow();
    mainWindow->show();
    mainWindow->steps().raiseBusyFlag();

    trigger("exitItem");
    EXPECT_FALSE(mainWindow->close());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "both are refused without a word";
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_TRUE(mainWindow->steps().isBusy());
    EXPECT_EQ(endProgramCalls, 0);

    mainWindow->steps().lowerBusyFlag();
    trigger("exitItem");
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_TRUE(mainWindow->close());
    EXPECT_EQ(endProgramCalls, 2);
}

TEST_F(BusyAndProgress, TimerMovesTheBarOneStepEveryHalfSecondAndWrapsAt100)
{
    startMainWindow();
    auto* bar = child<QProgressBar>("progressBar");
    auto* timer = child<QTimer>("progressTimer");
    auto* progress = child<ProgressDisplay>("progressDisplay");

    mainWindow->steps().startProgress();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->value(), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5);

    progress->tick();
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100);
    progress->tick();
    EXPECT_EQ(bar->value(), 3);

    bar->setValue(99);
    progress->tick();
    EXPECT_EQ(bar->value(), 100);
    progress->tick();
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(timer->interval(), 5);

    progress->tick();
    mainWindow->steps().stopProgress();
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->value(), 2) << "stopping keeps the position";
}

TEST_F(BusyAndProgress, OperationScopeLowersTheFlagLastOnEveryPath)
{
    startMainWindow();
    auto* bar = child<QProgressBar>("progressBar");
    auto* timer = child<QTimer>("progressTimer");

    {
        OperationScope operation(mainWindow->steps());
        EXPECT_TRUE(mainWindow->steps().isBusy());
        EXPECT_TRUE(timer->isActive());
        EXPECT_FALSE(bar->isHidden());

        operation.stopProgress();
        // Closing lines and message boxes come here, with the flag still up.
        EXPECT_FALSE(timer->isActive());
        EXPECT_TRUE(bar->isHidden());
        EXPECT_TRUE(mainWindow->steps().isBusy());
    }
    EXPECT_FALSE(mainWindow->steps().isBusy());

    // A flow that leaves early without stopping the display.
    const auto failingFlow = [this] {
        OperationScope operation(mainWindow->steps());
        return false;
    };
    EXPECT_FALSE(failingFlow());
    EXPECT_FALSE(mainWindow->steps().isBusy());
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);
}

// Every step is a pixel of the bar; each one is drawn, not only every tenth.
TEST_F(BusyAndProgress, EveryStepOfTheBarIsDrawn)
{
    startMainWindow();
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    auto* bar = child<QProgressBar>("progressBar");
    auto* progress = child<ProgressDisplay>("progressDisplay");
    mainWindow->steps().startProgress();
    QApplication::processEvents();

    PaintCounter paints;
    bar->installEventFilter(&paints);
    for (int tick = 0; tick < 5; ++tick) {
        progress->tick();
        QApplication::processEvents();
    }
    EXPECT_GE(paints.count, 5);
    mainWindow->steps().stopProgress();
}

TEST_F(BusyAndProgress, EngineContextTouchesNoWidget)
{
    startMainWindow();
    const EngineContext context = mainWindow->engineContext();
    EXPECT_FALSE(context.onBlock) << "the engine runs off the window's thread";
}

} // namespace
} // namespace zorvane::test
