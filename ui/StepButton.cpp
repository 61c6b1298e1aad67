#include "StepButton.h"

#include <QMouseEvent>

namespace zorvane {

StepButton::StepButton(QWidget* parent)
    : QLabel(parent)
{
    setMouseTracking(true);
}

void StepButton::setPicture(const QString& key, const QPixmap& picture)
{
    pictureKey_ = key;
    setPixmap(picture);
}

void StepButton::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    QLabel::mouseMoveEvent(event);
}

void StepButton::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

// A click is a left press and release on the picture, as with a push button.
void StepButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        emit clicked();
    }
}

} // namespace zorvane
