// SPDX-License-Identifier: MIT
#include "tests/support/ScriptedTrayIcon.h"

namespace zorvane {

bool ScriptedTrayIcon::add(const QIcon& icon, const QString& tip)
{
    if (!available_) {
        return false;
    }
    shown_ = true;
    icon_ = icon;
    tip_ = tip;
    ++addCount_;
    return true;
}

void ScriptedTrayIcon::notify(const QString& title, const QString& text)
{
    if (shown_) {
        notifications_.append(title + QStringLiteral(": ") + text);
    }
}

void ScriptedTrayIcon::remove()
{
    shown_ = false;
}

void ScriptedTrayIcon::pressLeft() const
{
    if (shown_) {
        leftPressed();
    }
}

void ScriptedTrayIcon::pressRight() const
{
    if (shown_) {
        rightPressed();
    }
}

} // namespace zorvane
