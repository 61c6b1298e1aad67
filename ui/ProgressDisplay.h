// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QProgressBar;
class QTimer;
class QWidget;

namespace zorvane {

// The progress display over the right part of the status bar: a bar that a timer
// moves while an operation runs. It shows activity, not the share of work done.
class ProgressDisplay : public QObject
{
    Q_OBJECT

public:
    // The bar is made on `client`, hidden; the timer stopped.
    explicit ProgressDisplay(QWidget* client);

    void start();
    // Keeps the bar's position.
    void stop();
    // One timer tick: one step every half second, starting over after 100.
    void tick();

private:
    QProgressBar* m_bar = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace zorvane
