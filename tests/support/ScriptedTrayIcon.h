// SPDX-License-Identifier: MIT
#pragma once

#include "platform/TrayIcon.h"

#include <QIcon>
#include <QString>
#include <QStringList>

namespace zorvane {

// A stand-in for tests: a notification area that is there or not, as the test
// sets it, and presses on the icon that the test makes.
class ScriptedTrayIcon : public TrayIcon
{
public:
    void setAvailable(bool available) { m_available = available; }

    [[nodiscard]] bool add(const QIcon& icon, const QString& tip) override;
    void remove() override;
    [[nodiscard]] bool isShown() const override { return m_shown; }
    void notify(const QString& title, const QString& text) override;
    // The notifications shown, as "title: text".
    [[nodiscard]] const QStringList& notifications() const { return m_notifications; }

    [[nodiscard]] const QIcon& icon() const { return m_icon; }
    [[nodiscard]] const QString& tip() const { return m_tip; }
    [[nodiscard]] int addCount() const { return m_addCount; }

    // Presses on an icon that is not shown reach nobody, as on a real desktop.
    void pressLeft() const;
    void pressRight() const;

private:
    bool m_available = true;
    bool m_shown = false;
    QIcon m_icon;
    QString m_tip;
    int m_addCount = 0;
    QStringList m_notifications;
};

} // namespace zorvane
