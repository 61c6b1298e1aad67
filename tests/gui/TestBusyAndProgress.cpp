#include "MainWindowFixture.h"

#include <QProgressBar>
#include <QTimer>

namespace zorvane::testing {
namespace {

using BusyAndProgress = MainWindowFixture;

TEST_F(BusyAndProgress, WaitPointerFollowsTheBusyFlag)
{
    startMainWindow();
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);

    mainWindow->raiseBusyFlag();
    EXPECT_TRUE(mainWindow->isBusy());
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::WaitCursor);

    mainWindow->lowerBusyFlag();
    EXPECT_FALSE(mainWindow->isBusy());
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BusyAndProgress, CloseAndExitAreRefusedSilentlyWhileBusy)
{
    startMainWindow();
    mainWindow->show();
    mainWindow->raiseBusyFlag();

    EXPECT_FALSE(mainWindow->close());
    trigger("exitItem");
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(endProgramCalls, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    mainWindow->lowerBusyFlag();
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

    mainWindow->startProgress();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->value(), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5);

    invoke("tickProgress");
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100);
    invoke("tickProgress");
    EXPECT_EQ(bar->value(), 3);

    bar->setValue(99);
    invoke("tickProgress");
    EXPECT_EQ(bar->value(), 100);
    invoke("tickProgress");
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(timer->interval(), 5);

    invoke("tickProgress");
    mainWindow->stopProgress();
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
        OperationScope operation(*mainWindow);
        EXPECT_TRUE(mainWindow->isBusy());
        EXPECT_TRUE(timer->isActive());
        EXPECT_FALSE(bar->isHidden());

        operation.stopProgress();
        // Closing lines and message boxes come here, with the flag still up.
        EXPECT_FALSE(timer->isActive());
        EXPECT_TRUE(bar->isHidden());
        EXPECT_TRUE(mainWindow->isBusy());
    }
    EXPECT_FALSE(mainWindow->isBusy());

    // A flow that leaves early without stopping the display.
    const auto failingFlow = [this] {
        OperationScope operation(*mainWindow);
        return false;
    };
    EXPECT_FALSE(failingFlow());
    EXPECT_FALSE(mainWindow->isBusy());
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BusyAndProgress, EngineContextWorksInTheApplicationFolder)
{
    startMainWindow();
    const EngineContext context = mainWindow->engineContext();
    EXPECT_EQ(context.workFolder, appFolder().toStdString());
    ASSERT_TRUE(context.onBlock);
    context.onBlock();
}

} // namespace
} // namespace zorvane::testing
