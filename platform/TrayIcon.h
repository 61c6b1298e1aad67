// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QIcon;
class QString;

namespace zorvane {

// The program's icon in the desktop's notification area. The window reacts to
// the two presses that matter; every other mouse event on the icon is ignored.
// Tests hand the window a scripted stand-in that simulates the presses.
class TrayIcon
{
public:
    virtual ~TrayIcon() = default;

    // Shows the icon with its tip. False when the desktop has no notification
    // area; nothing is shown then.
    [[nodiscard]] virtual bool add(const QIcon& icon, const QString& tip) = 0;
    // Takes the icon out of the notification area; nothing happens when it is not there.
    virtual void remove() = 0;
    [[nodiscard]] virtual bool isShown() const = 0;
    // A short notification from the icon, while it is shown; nothing otherwise.
    virtual void notify(const QString& title, const QString& text) = 0;

    void onLeftPress(std::function<void()> handler) { m_leftPress = std::move(handler); }
    void onRightPress(std::function<void()> handler) { m_rightPress = std::move(handler); }

protected:
    void leftPressed() const;
    void rightPressed() const;

private:
    std::function<void()> m_leftPress;
    std::function<void()> m_rightPress;
};

} // namespace zorvane
