// SPDX-License-Identifier: MIT
#include "TrayIcon.h"

namespace zorvane {

void TrayIcon::leftPressed() const
{
    if (leftPress_) {
        leftPress_();
    }
}

void TrayIcon::rightPressed() const
{
    if (rightPress_) {
        rightPress_();
    }
}

} // namespace zorvane
