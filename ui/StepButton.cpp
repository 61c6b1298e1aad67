// SPDX-License-Identifier: MIT
#include "StepButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <utility>

namespace zorvane {
namespace {

constexpr qreal FocusFrameWidth = 2.0;
// The step pictures' corner radius.
constexpr qreal FocusFrameRadius = 6.0;
// The frame is drawn twice, dark outside and white inside, so that it stands out on the
// teal pictures and on light and dark window colours alike; the palette's selection
// colour of a dark scheme is close to the teal.
const QColor FocusFrameOuter{0x0b, 0x14, 0x1a};
const QColor FocusFrameInner{0xff, 0xff, 0xff};

} // namespace

StepButton::StepButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void StepButton::setPicture(const QString& key, const QPixmap& picture)
{
    m_pictureKey = key;
    m_picture = picture;
    update();
}

void StepButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    // As with the style's own focus frames, it shows once the keyboard is in use.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        return;
    }
    // Along the picture's rounded edge.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const auto& [colour, ring] :
         {std::pair{FocusFrameOuter, 0}, std::pair{FocusFrameInner, 1}}) {
        painter.setPen(QPen(colour, FocusFrameWidth));
        const qreal inset = FocusFrameWidth / 2.0 + ring * FocusFrameWidth;
        const qreal radius = std::max(FocusFrameRadius - ring * FocusFrameWidth, 1.0);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius,
                                radius);
    }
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
