// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "ProgressDisplay.h"
#include "QtText.h"
#include "ReportPanel.h"
#include "StepButton.h"
#include "engine/AppInfo.h"
#include "platform/ScreenReaderNotices.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <memory>
#include <utility>

namespace zorvane {
namespace {

// How long a check off the window may take before the pointer says that it waits.
constexpr std::chrono::milliseconds WaitPointerDelay{150};

} // namespace

void MainWindow::busyFlagChanged(bool busy)
{
    if (busy) {
        stopRequested_ = false;
        operationWatch_.start();
    }
    stopShortcut_->setEnabled(busy);
    ShowBusyToScreenReaders(*this, {secretStep_, carrierStep_, hideStep_, unhideStep_}, busy);
    showBusyPointer();
    if (!busy) {
        onOperationEnded();
    }
    emit busyChanged(busy);
}

void MainWindow::progressDisplayChanged(bool running)
{
    if (running) {
        progress_->start();
    } else {
        progress_->stop();
    }
}

void MainWindow::stopOperation()
{
    if (!steps_.isBusy()) {
        return;
    }
    // The engine looks at the flag between blocks; the flow then ends as after a failure.
    stopRequested_ = true;
    statusPanel_->setText(StoppingStatus);
    announcementLine_->announce(StoppingStatus);
}

void MainWindow::onOperationEnded()
{
    if (!pendingFiles_.isEmpty()) {
        // After the flow that lowered the flag has finished.
        QTimer::singleShot(0, this, [this] { openFiles(std::exchange(pendingFiles_, {})); });
    }
}

// The end of an operation is heard by screen readers, and seen from the tray.
void MainWindow::tellOutcome(const OperationOutcome& outcome)
{
    const QString notice = OutcomeNotice(outcome);
    tray_.notify(ToQString(appinfo::Name), notice);
    announcementLine_->announce(notice);
    if (statusPanel_->text() == StoppingStatus) {
        statusPanel_->setText(ToQString(appinfo::HomePageCaption));
    }
}

void MainWindow::showBusyPointer()
{
    if (steps_.isBusy()) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

// The flow waits here in an event loop of its own, so it keeps its order while
// the window goes on painting and ticking the progress timer.
void MainWindow::runOffWindow(const std::function<void()>& work)
{
    const std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop waiting;
    connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    // With the flag down (the header check before an operation starts), a click must
    // not begin a second flow inside this one: input waits until the check is done.
    // A check that takes long (a sealed file's key derivation) shows the wait pointer
    // meanwhile; a quick one shows nothing.
    const bool holdsInput = !steps_.isBusy();
    bool waitPointerShown = false;
    QTimer waitPointer;
    waitPointer.setSingleShot(true);
    waitPointer.setInterval(WaitPointerDelay);
    connect(&waitPointer, &QTimer::timeout, this, [this, &waitPointerShown] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitPointerShown = true;
        statusPanel_->setText(KeyCheckStatus);
        announcementLine_->announce(KeyCheckStatus);
    });
    if (holdsInput) {
        waitPointer.start();
    }
    worker->start();
    holdingInput_ = holdsInput;
    waiting.exec(holdsInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    holdingInput_ = false;
    // Ending the program also ends waiting loops; the work is finished all the same.
    worker->wait();
    if (waitPointerShown) {
        QApplication::restoreOverrideCursor();
        if (statusPanel_->text() == KeyCheckStatus) {
            statusPanel_->setText(ToQString(appinfo::HomePageCaption));
        }
    }
}

// The timer ticks the display itself; tests tick it through here.
void MainWindow::tickProgress()
{
    progress_->tick();
}

} // namespace zorvane
