// SPDX-License-Identifier: MIT
#include "ProgressDisplay.h"

#include "Twips.h"

#include <QProgressBar>
#include <QTimer>

namespace zorvane {

ProgressDisplay::ProgressDisplay(QWidget* client)
    : QObject(client)
{
    bar_ = new QProgressBar(client);
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setGeometry(TwipsToPixels(3180, 4600, 1470, 285));
    bar_->setTextVisible(false);
    bar_->setAccessibleName(QStringLiteral("Operation in progress"));
    bar_->setAccessibleDescription(QStringLiteral("shows that an operation runs; Escape stops it"));
    bar_->hide();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("progressTimer"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &ProgressDisplay::tick);
}

void ProgressDisplay::start()
{
    bar_->setValue(1);
    timer_->setInterval(5);
    timer_->start();
    bar_->show();
}

void ProgressDisplay::stop()
{
    timer_->stop();
    bar_->hide();
}

void ProgressDisplay::tick()
{
    timer_->setInterval(500);
    bar_->setMinimum(1);
    bar_->setMaximum(100);
    if (bar_->value() < 100) {
        bar_->setValue(bar_->value() + 1);
    } else {
        timer_->setInterval(5);
        bar_->setValue(1);
    }
    // The bar repaints by itself only once a step is a chunk wide, ten steps here;
    // every step is a pixel and shows.
    bar_->repaint();
}

} // namespace zorvane
