// SPDX-License-Identifier: MIT
#include "tests/support/ScriptedTrayIcon.h"

namespace zorvane {

bool ScriptedTrayIcon::add(const QIcon& icon, const QString& tip)
{
    if (!m_available) {
        return false;
    }
    m_shown = true;
    m_icon = icon;
    m_tip = tip;
    ++m_addCount;
    return true;
}

void ScriptedTrayIcon::notify(const QString& title, const QString& text)
{
    if (m_shown) {
        m_notifications.append(title + QStringLiteral(": ") + text);
    }
}

void ScriptedTrayIcon::remove()
{
    m_shown = false;
}

void ScriptedTrayIcon::pressLeft() const
{
    if (m_shown) {
        leftPressed();
    }
}

void ScriptedTrayIcon::pressRight() const
{
    if (m_shown) {
        rightPressed();
    }
}

} // namespace zorvane
