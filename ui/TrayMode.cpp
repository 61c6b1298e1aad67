// SPDX-License-Identifier: MIT
#include "TrayMode.h"

#include "QtText.h"
#include "engine/AppInfo.h"
#include "platform/TrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace zorvane {

TrayMode::TrayMode(QWidget& window, std::shared_ptr<TrayIcon> icon)
    : window_(window)
    , icon_(std::move(icon))
{}

// The icon goes with the window it brings back.
TrayMode::~TrayMode()
{
    icon_->remove();
}

bool TrayMode::isActive() const
{
    return icon_->isShown();
}

void TrayMode::enter(QMenu* menu)
{
    if (icon_->isShown()) {
        return;
    }
    icon_->onLeftPress([this] { leave(); });
    icon_->onRightPress([this] { showMenu(); });
    if (!icon_->add(window_.windowIcon(), ToQString(appinfo::Name))) {
        // No notification area: the window stays minimized on the taskbar.
        return;
    }
    menu_ = menu;
    // With the window hidden, closing another window of the program (a help window,
    // a dialog) must not end it; it ends through Exit only.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Hidden once the minimize that brought us here is through: hiding from within
    // it brings the window back wrongly on some desktops, and at start-up the
    // window is shown after it loads.
    QTimer::singleShot(0, &window_, [this] {
        if (icon_->isShown()) {
            window_.hide();
        }
    });
}

void TrayMode::leave()
{
    icon_->remove();
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

void TrayMode::notify(const QString& title, const QString& text)
{
    icon_->notify(title, text);
}

// The menu at the pointer; its items run their usual handlers while the window stays
// hidden.
void TrayMode::showMenu()
{
    if (menu_ == nullptr) {
        return;
    }
    menu_->popup(QCursor::pos());
}

} // namespace zorvane
