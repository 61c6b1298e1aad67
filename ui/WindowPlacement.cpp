// SPDX-License-Identifier: MIT
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zorvane {

void CentreOver(QWidget& window, const QWidget& owner)
{
    const QScreen* screen = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // The owner may be hidden in the notification area.
    const QPoint centre = owner.isVisible() && !owner.isMinimized() ? owner.frameGeometry().center()
                                                                    : available.center();
    QRect frame = window.frameGeometry();
    frame.moveCenter(centre);
    frame.moveLeft(qMax(available.left(), qMin(frame.left(), available.right() - frame.width())));
    frame.moveTop(qMax(available.top(), qMin(frame.top(), available.bottom() - frame.height())));
    window.move(frame.topLeft());
}

} // namespace zorvane
