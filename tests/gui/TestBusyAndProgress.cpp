#include "FormFixture.h"

#include <QProgressBar>
#include <QTimer>

namespace zorvane::testing {
namespace {

using BusyAndProgress = FormFixture;

TEST_F(BusyAndProgress, WaitPointerFollowsTheBusyFlag)
{
    startForm();
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);

    form->raiseBusyFlag();
    EXPECT_TRUE(form->isBusy());
    EXPECT_EQ(form->cursor().shape(), Qt::WaitCursor);

    form->lowerBusyFlag();
    EXPECT_FALSE(form->isBusy());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BusyAndProgress, CloseAndExitAreRefusedSilentlyWhileBusy)
{
    startForm();
    form->show();
    form->raiseBusyFlag();

    EXPECT_FALSE(form->close());
    trigger("mnuExit");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(endProgramCalls, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    form->lowerBusyFlag();
    trigger("mnuExit");
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(endProgramCalls, 2);
}

TEST_F(BusyAndProgress, TimerMovesTheBarOneStepEveryHalfSecondAndWrapsAt100)
{
    startForm();
    auto* bar = child<QProgressBar>("ProgressBar1");
    auto* timer = child<QTimer>("Timer1");

    form->startProgress();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->value(), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5);

    invoke("Timer1_Timer");
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100);
    invoke("Timer1_Timer");
    EXPECT_EQ(bar->value(), 3);

    bar->setValue(99);
    invoke("Timer1_Timer");
    EXPECT_EQ(bar->value(), 100);
    invoke("Timer1_Timer");
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(timer->interval(), 5);

    invoke("Timer1_Timer");
    form->stopProgress();
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->value(), 2) << "stopping keeps the position";
}

TEST_F(BusyAndProgress, OperationScopeLowersTheFlagLastOnEveryPath)
{
    startForm();
    auto* bar = child<QProgressBar>("ProgressBar1");
    auto* timer = child<QTimer>("Timer1");

    {
        OperationScope operation(*form);
        EXPECT_TRUE(form->isBusy());
        EXPECT_TRUE(timer->isActive());
        EXPECT_FALSE(bar->isHidden());

        operation.stopProgress();
        // Closing lines and message boxes come here, with the flag still up.
        EXPECT_FALSE(timer->isActive());
        EXPECT_TRUE(bar->isHidden());
        EXPECT_TRUE(form->isBusy());
    }
    EXPECT_FALSE(form->isBusy());

    // A flow that leaves early without stopping the display.
    const auto failingFlow = [this] {
        OperationScope operation(*form);
        return false;
    };
    EXPECT_FALSE(failingFlow());
    EXPECT_FALSE(form->isBusy());
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BusyAndProgress, EngineContextWorksInTheApplicationFolder)
{
    startForm();
    const EngineContext context = form->engineContext();
    EXPECT_EQ(context.workFolder, appFolder().toStdString());
    ASSERT_TRUE(context.onBlock);
    context.onBlock();
}

} // namespace
} // namespace zorvane::testing
