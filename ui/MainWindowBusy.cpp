// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "ProgressDisplay.h"
#include "QtText.h"
#include "ReportPanel.h"
#include "identity/AppInfo.h"
#include "platform/ScreenReaderNotices.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <memory>
#include <utility>

namespace zorvane {

void MainWindow::busyFlagChanged(bool busy)
{
    if (busy) {
        m_stopRequested = false;
        m_operationWatch.start();
    }
    m_stopShortcut->setEnabled(busy);
    ShowBusyToScreenReaders(*this, m_stepPanel->buttons(), busy);
    showBusyPointer();
    emit busyChanged(busy);
}

void MainWindow::progressDisplayChanged(bool running)
{
    if (running) {
        m_progress->start();
    } else {
        m_progress->stop();
    }
}

void MainWindow::stopOperation()
{
    if (!m_steps.isBusy()) {
        return;
    }
    // The engine looks at the flag between blocks; the flow then ends as after a failure.
    m_stopRequested = true;
    showWaitStatus(StoppingStatus, StoppingStatusDetail);
}

// The end of an operation is heard by screen readers, and seen from the tray.
void MainWindow::tellOutcome(const OperationOutcome& outcome)
{
    const QString notice = OutcomeNotice(outcome);
    m_tray.notify(ToQString(appinfo::Name), notice);
    m_announcementLine->announce(notice);
    endWaitStatus(StoppingStatus);
}

// The status bar has room for a few words; the reason for the wait is in the tool tip,
// and screen readers hear both.
void MainWindow::showWaitStatus(const QString& text, const QString& detail)
{
    m_statusPanel->setText(text);
    m_statusPanel->setToolTip(detail);
    m_statusPanel->setAccessibleDescription(detail);
    m_announcementLine->announce(text + QLatin1Char(' ') + detail);
}

void MainWindow::endWaitStatus(const QString& text)
{
    m_statusPanel->setToolTip(QString());
    m_statusPanel->setAccessibleDescription(QString());
    if (m_statusPanel->text() == text) {
        m_statusPanel->setText(ToQString(appinfo::HomePageCaption));
    }
}

void MainWindow::showBusyPointer()
{
    if (m_steps.isBusy()) {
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
    // Only a check that derives a sealed block's key takes long; the engine says when
    // one starts, and the wait pointer shows from then on. Any other check reads a few
    // bytes and shows nothing.
    const bool holdsInput = !m_steps.isBusy();
    worker->start();
    m_holdingInput = holdsInput;
    waiting.exec(holdsInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    m_holdingInput = false;
    // Ending the program also ends waiting loops; the work is finished all the same.
    worker->wait();
    endKeyDerivationWait();
}

void MainWindow::showKeyDerivationWait()
{
    // An operation that runs shows its own progress; this is for the check before it.
    if (!m_holdingInput || m_keyDerivationWaitShown) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_keyDerivationWaitShown = true;
    showWaitStatus(KeyCheckStatus, KeyCheckStatusDetail);
}

void MainWindow::endKeyDerivationWait()
{
    if (!std::exchange(m_keyDerivationWaitShown, false)) {
        return;
    }
    QApplication::restoreOverrideCursor();
    endWaitStatus(KeyCheckStatus);
}

} // namespace zorvane
