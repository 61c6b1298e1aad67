// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

namespace zorvane {

// The time of day in front of a report line, in the locale's long time format
// (hours, minutes and seconds as the user writes them) without its time zone.
[[nodiscard]] QString ReportTimeText(QTime time, const QLocale& locale);

} // namespace zorvane
