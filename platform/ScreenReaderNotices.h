// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class QWidget;

namespace zorvane {

// What a control says to screen readers while an operation runs.
inline const QString BusyControlDescription = QStringLiteral("Busy: press Escape to stop");

// Lets `window` report itself busy to screen readers; call once, before anything asks
// for its accessible interface.
void MakeBusyAware(QWidget& window);

// Reports `window` busy or no longer busy, and has its `controls` say meanwhile that
// Escape stops the operation; afterwards they say again what they do.
void ShowBusyToScreenReaders(QWidget& window, const QList<QWidget*>& controls, bool busy);

// Speaks a short text to screen readers without moving their focus, such as the end
// of an operation: a notification that appears anew with each text, since screen
// readers read a notification out as it appears. It takes no room and draws
// nothing: the window shows the same elsewhere.
class AnnouncementLine : public QWidget
{
public:
    explicit AnnouncementLine(QWidget* parent);

    // Appears with `text` once the events of the moment are out: a screen reader that
    // gets many at once (the end of an operation redraws every step) drops all but
    // the most urgent, and a notification among them would go unheard.
    void announce(const QString& text);
    // The text last shown.
    [[nodiscard]] QString text() const;

private:
    void appear();

    QString m_pending;
    QTimer m_delay;
};

} // namespace zorvane
