// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QList>
#include <QString>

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

// A line that screen readers read out whenever it announces something, such as the
// end of an operation. It takes no room and draws nothing: the window shows the
// same in its report.
class AnnouncementLine : public QLabel
{
public:
    explicit AnnouncementLine(QWidget* parent);

    void announce(const QString& text);
};

} // namespace zorvane
