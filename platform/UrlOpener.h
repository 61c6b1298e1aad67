// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace zorvane {

// Hands a web or mail address to the desktop, which opens it with the user's
// browser or mail program. The window is given one so tests can record the
// addresses instead of starting a browser.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // Returns at once; what the desktop does with the address is its own affair.
    virtual void open(const QString& address) = 0;
};

} // namespace zorvane
