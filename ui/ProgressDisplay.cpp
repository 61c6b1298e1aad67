// SPDX-License-Identifier: MIT
#include "ProgressDisplay.h"

#include "Twips.h"

#include <QProgressBar>
#include <QTimer>

namespace zorvane {

ProgressDisplay::ProgressDisplay(QWidget* client)
    : QObject(client)
{
    setObjectName(QStringLiteral("progressDisplay"));
    m_bar = new QProgressBar(client);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setGeometry(TwipsToPixels(3180, 4600, 1470, 285));
    m_bar->setTextVisible(false);
    m_bar->setAccessibleName(QStringLiteral("Operation in progress"));
    m_bar->setAccessibleDescription(
        QStringLiteral("shows that an operation runs; Escape stops it"));
    m_bar->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("progressTimer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ProgressDisplay::tick);
}

void ProgressDisplay::start()
{
    m_bar->setValue(1);
    m_timer->setInterval(5);
    m_timer->start();
    m_bar->show();
}

void ProgressDisplay::stop()
{
    m_timer->stop();
    m_bar->hide();
}

void ProgressDisplay::tick()
{
    m_timer->setInterval(500);
    m_bar->setMinimum(1);
    m_bar->setMaximum(100);
    if (m_bar->value() < 100) {
        m_bar->setValue(m_bar->value() + 1);
    } else {
        m_timer->setInterval(5);
        m_bar->setValue(1);
    }
    // The bar repaints by itself only once a step is a chunk wide, ten steps here;
    // every step is a pixel and shows.
    m_bar->repaint();
}

} // namespace zorvane
