// SPDX-License-Identifier: MIT
#include "TrayMode.h"

#include "QtText.h"
#include "identity/AppInfo.h"
#include "platform/TrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace zorvane {

TrayMode::TrayMode(QWidget& window, std::shared_ptr<TrayIcon> icon)
    : m_window(window)
    , m_icon(std::move(icon))
{}

// The icon goes with the window it brings back.
TrayMode::~TrayMode()
{
    m_icon->remove();
}

bool TrayMode::isActive() const
{
    return m_icon->isShown();
}

void TrayMode::enter(QMenu* menu)
{
    if (m_icon->isShown()) {
        return;
    }
    m_icon->onLeftPress([this] { leave(); });
    m_icon->onRightPress([this] { showMenu(); });
    if (!m_icon->add(m_window.windowIcon(), ToQString(appinfo::Name))) {
        // No notification area: the window stays minimized on the taskbar.
        return;
    }
    m_menu = menu;
    // With the window hidden, closing another window of the program (a help window,
    // a dialog) must not end it; it ends through Exit only.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Hidden once the minimize that brought us here is through: hiding from within
    // it brings the window back wrongly on some desktops, and at start-up the
    // window is shown after it loads.
    QTimer::singleShot(0, &m_window, [this] {
        if (m_icon->isShown()) {
            m_window.hide();
        }
    });
}

void TrayMode::leave()
{
    m_icon->remove();
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

void TrayMode::notify(const QString& title, const QString& text)
{
    m_icon->notify(title, text);
}

// The menu at the pointer; its items run their usual handlers while the window stays
// hidden.
void TrayMode::showMenu()
{
    if (m_menu == nullptr) {
        return;
    }
    m_menu->popup(QCursor::pos());
}

} // namespace zorvane
