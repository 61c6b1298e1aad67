#include "StepButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace zorvane {

StepButton::StepButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void StepButton::setPicture(const QString& key, const QPixmap& picture)
{
    pictureKey_ = key;
    picture_ = picture;
    update();
}

void StepButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    if (!hasFocus()) {
        return;
    }
    // Inside the picture's edge, so the frame shows on the window's background too.
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(2, 2, -2, -2);
    frame.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

// Space is handled by the button itself; Enter does the same, as it does on the
// other controls a user steps through with Tab.
void StepButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void StepButton::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    QAbstractButton::mouseMoveEvent(event);
}

} // namespace zorvane
