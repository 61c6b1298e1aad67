/*
 * Keeps the busy state as text in a hidden line edit. Raising the flag writes a marker, lowering
 * it clears the text, and the box's change signal runs strBusy_Change to swap the cursor.
 * startProgress and stopProgress run an activity bar off timer1_.
 */
#include "Form1.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

namespace zorvane {
namespace {

const QString BusyText = QStringLiteral("BUSY");

} // namespace

bool Form1::isBusy() const
{
    return strBusy_->text() == BusyText;
}

void Form1::raiseBusyFlag()
{
    strBusy_->setText(BusyText);
}

void Form1::lowerBusyFlag()
{
    strBusy_->setText(QString());
}

void Form1::strBusy_Change()
{
    if (isBusy()) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void Form1::startProgress()
{
    progressBar1_->setValue(1);
    // The first tick comes after 5 ms, so the bar moves at once; Timer1_Timer then slows it to 500
    // ms.
    timer1_->setInterval(5);
    timer1_->start();
    progressBar1_->show();
}

void Form1::stopProgress()
{
    timer1_->stop();
    progressBar1_->hide();
}

// The bar shows activity, not the share of work done: one step every half second,
// starting over after 100.
void Form1::Timer1_Timer()
{
    timer1_->setInterval(500);
    progressBar1_->setMinimum(1);
    progressBar1_->setMaximum(100);
    if (progressBar1_->value() < 100) {
        progressBar1_->setValue(progressBar1_->value() + 1);
    } else {
        timer1_->setInterval(5);
        progressBar1_->setValue(1);
    }
}

} // namespace zorvane
