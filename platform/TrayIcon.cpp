// SPDX-License-Identifier: MIT
#include "TrayIcon.h"

namespace zorvane {

void TrayIcon::leftPressed() const
{
    if (m_leftPress) {
        m_leftPress();
    }
}

void TrayIcon::rightPressed() const
{
    if (m_rightPress) {
        m_rightPress();
    }
}

} // namespace zorvane
