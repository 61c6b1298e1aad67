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
    void setAvailable(bool available) { available_ = available; }

    [[nodiscard]] bool add(const QIcon& icon, const QString& tip) override;
    void remove() override;
    [[nodiscard]] bool isShown() const override { return shown_; }
    void notify(const QString& title, const QString& text) override;
    // The notifications shown, as "title: text".
    [[nodiscard]] const QStringList& notifications() const { return notifications_; }

    [[nodiscard]] const QIcon& icon() const { return icon_; }
    [[nodiscard]] const QString& tip() const { return tip_; }
    [[nodiscard]] int addCount() const { return addCount_; }

    // Presses on an icon that is not shown reach nobody, as on a real desktop.
    void pressLeft() const;
    void pressRight() const;

private:
    bool available_ = true;
    bool shown_ = false;
    QIcon icon_;
    QString tip_;
    int addCount_ = 0;
    QStringList notifications_;
};

} // namespace zorvane
