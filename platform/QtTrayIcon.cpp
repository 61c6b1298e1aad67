// SPDX-License-Identifier: MIT
#include "QtTrayIcon.h"

#include <QSystemTrayIcon>

namespace zorvane {

QtTrayIcon::QtTrayIcon() = default;

QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::add(const QIcon& icon, const QString& tip)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return false;
    }
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        // Qt reports a press, not a release, as Trigger and Context; a double
        // click arrives as its first press followed by DoubleClick, which is ignored.
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger) {
                                 leftPressed();
                             } else if (reason == QSystemTrayIcon::Context) {
                                 rightPressed();
                             }
                         });
    }
    icon_->setIcon(icon);
    icon_->setToolTip(tip);
    icon_->show();
    return true;
}

void QtTrayIcon::remove()
{
    if (icon_) {
        icon_->hide();
    }
}

void QtTrayIcon::notify(const QString& title, const QString& text)
{
    if (isShown()) {
        icon_->showMessage(title, text, QSystemTrayIcon::Information);
    }
}

bool QtTrayIcon::isShown() const
{
    return icon_ && icon_->isVisible();
}

} // namespace zorvane
