// SPDX-License-Identifier: MIT
#include "QtUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace zorvane {

void QtUrlOpener::open(const QString& address)
{
    // The handler is started detached; a desktop without one simply opens nothing.
    static_cast<void>(QDesktopServices::openUrl(QUrl(address)));
}

} // namespace zorvane
