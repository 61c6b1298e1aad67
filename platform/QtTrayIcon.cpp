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
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        // Qt reports a press, not a release, as Trigger and Context; a double
        // click arrives as its first press followed by DoubleClick, which is ignored.
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger) {
                                 leftPressed();
                             } else if (reason == QSystemTrayIcon::Context) {
                                 rightPressed();
                             }
                         });
    }
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    m_icon->show();
    return true;
}

void QtTrayIcon::remove()
{
    if (m_icon) {
        m_icon->hide();
    }
}

void QtTrayIcon::notify(const QString& title, const QString& text)
{
    if (isShown()) {
        m_icon->showMessage(title, text, QSystemTrayIcon::Information);
    }
}

bool QtTrayIcon::isShown() const
{
    return m_icon && m_icon->isVisible();
}

} // namespace zorvane
