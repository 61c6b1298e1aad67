// SPDX-License-Identifier: MIT
#pragma once

#include "UrlOpener.h"

namespace zorvane {

// Opens addresses with the desktop's default handlers.
class QtUrlOpener : public UrlOpener
{
public:
    void open(const QString& address) override;
};

} // namespace zorvane
