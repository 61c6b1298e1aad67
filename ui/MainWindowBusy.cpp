// SPDX-License-Identifier: MIT
#include "MainWindow.h"

#include <QEventLoop>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <memory>

namespace zorvane {

bool MainWindow::isBusy() const
{
    return busy_;
}

void MainWindow::raiseBusyFlag()
{
    setBusy(true);
}

void MainWindow::lowerBusyFlag()
{
    setBusy(false);
}

void MainWindow::setBusy(bool busy)
{
    if (busy_ == busy) {
        return;
    }
    busy_ = busy;
    showBusyPointer();
    emit busyChanged(busy_);
}

void MainWindow::showBusyPointer()
{
    if (isBusy()) {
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
    worker->start();
    // With the flag down (the header check before an operation starts), a click must
    // not begin a second flow inside this one: input waits until the check is done.
    waiting.exec(isBusy() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Ending the program also ends waiting loops; the work is finished all the same.
    worker->wait();
}

void MainWindow::startProgress()
{
    progressBar_->setValue(1);
    progressTimer_->setInterval(5);
    progressTimer_->start();
    progressBar_->show();
}

void MainWindow::stopProgress()
{
    progressTimer_->stop();
    progressBar_->hide();
}

// The bar shows activity, not the share of work done: one step every half second,
// starting over after 100.
void MainWindow::tickProgress()
{
    progressTimer_->setInterval(500);
    progressBar_->setMinimum(1);
    progressBar_->setMaximum(100);
    if (progressBar_->value() < 100) {
        progressBar_->setValue(progressBar_->value() + 1);
    } else {
        progressTimer_->setInterval(5);
        progressBar_->setValue(1);
    }
    // The bar repaints by itself only once a step is a chunk wide, ten steps here;
    // every step is a pixel and shows.
    progressBar_->repaint();
}

} // namespace zorvane
