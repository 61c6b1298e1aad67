// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace zorvane {

// A window of fixed size asks the window manager for no maximise button: the
// button could only fail. Called before the window is first shown.
inline void RemoveMaximizeButton(QWidget& window)
{
    // Without the customise hint Qt adds the default buttons back.
    window.setWindowFlags((window.windowFlags() | Qt::CustomizeWindowHint) &
                          ~Qt::WindowMaximizeButtonHint);
}

} // namespace zorvane
