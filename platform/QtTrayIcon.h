// SPDX-License-Identifier: MIT
#pragma once

#include "TrayIcon.h"

#include <memory>

class QSystemTrayIcon;

namespace zorvane {

// The notification-area icon as Qt shows it.
class QtTrayIcon : public TrayIcon
{
public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    [[nodiscard]] bool add(const QIcon& icon, const QString& tip) override;
    void remove() override;
    [[nodiscard]] bool isShown() const override;
    void notify(const QString& title, const QString& text) override;

private:
    // Made on the first add, so a program that never goes to the tray has no icon object.
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace zorvane
