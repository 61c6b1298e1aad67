#include "MainWindow.h"

#include <QProgressBar>
#include <QTimer>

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
}

} // namespace zorvane
