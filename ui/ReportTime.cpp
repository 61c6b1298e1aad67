// SPDX-License-Identifier: MIT
#include "ReportTime.h"

namespace zorvane {
namespace {

// The format without its time zone letters ("t"), and without the blank that
// stood before them. Quoted text is kept as it is.
QString WithoutTimeZone(const QString& format)
{
    QString kept;
    bool quoted = false;
    for (const QChar character : format) {
        if (character == QLatin1Char('\'')) {
            quoted = !quoted;
        }
        if (!quoted && character == QLatin1Char('t')) {
            while (kept.endsWith(QLatin1Char(' '))) {
                kept.chop(1);
            }
            continue;
        }
        kept.append(character);
    }
    return kept.trimmed();
}

} // namespace

QString ReportTimeText(QTime time, const QLocale& locale)
{
    return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace zorvane
