// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QString>
#include <memory>

class QMenu;
class QWidget;

namespace zorvane {

class TrayIcon;

// The window in the notification area: hidden, with an icon whose left press brings it
// back and whose right press shows a menu of the window's.
class TrayMode
{
public:
    TrayMode(QWidget& window, std::shared_ptr<TrayIcon> icon);
    ~TrayMode();
    TrayMode(const TrayMode&) = delete;
    TrayMode& operator=(const TrayMode&) = delete;

    // Whether the window is in the tray now.
    [[nodiscard]] bool isActive() const;
    // Puts the window into the tray with `menu` (may be null) for the right press.
    // Without a notification area the window stays where it is.
    void enter(QMenu* menu);
    // Takes the icon away and brings the window back to the front.
    void leave();
    // A notice at the icon.
    void notify(const QString& title, const QString& text);

private:
    void showMenu();

    QWidget& m_window;
    std::shared_ptr<TrayIcon> m_icon;
    QPointer<QMenu> m_menu;
};

} // namespace zorvane
