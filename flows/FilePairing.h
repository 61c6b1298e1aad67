// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace zorvane {

// Which of several files given at once (arguments, a second start's hand-over, a
// drop) become the secret and the carrier.
struct FilePairing
{
    QString secret;
    QString carrier;
    // Files left out when more than two were given, in their given order.
    QStringList unused;
    // When files were left out: the report lines and the box that say which files
    // are used and why. Empty otherwise.
    QStringList reportLines;
    QString message;
};

// Of two or more files, the first that is not a picture or sound is the secret and
// the first picture or sound besides it the carrier, whatever the order. Where the
// kinds do not tell (two pictures, two other files), the given order does.
[[nodiscard]] FilePairing PairFiles(const QStringList& paths);

} // namespace zorvane
