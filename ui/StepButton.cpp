// SPDX-License-Identifier: MIT
#include "StepButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace zorvane {
namespace {

constexpr qreal FocusFrameWidth = 2.0;
// The step pictures' corner radius.
constexpr qreal FocusFrameRadius = 6.0;

} // namespace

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
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    // As with the style's own focus frames, it shows once the keyboard is in use.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        return;
    }
    // Along the picture's rounded edge, in the palette's selection colour.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), FocusFrameWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = FocusFrameWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), FocusFrameRadius,
                            FocusFrameRadius);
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
