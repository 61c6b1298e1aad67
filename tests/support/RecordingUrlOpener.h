// SPDX-License-Identifier: MIT
#pragma once

#include "platform/UrlOpener.h"

#include <QStringList>

namespace zorvane {

// A stand-in for tests: keeps every address it is asked to open, opens none.
class RecordingUrlOpener : public UrlOpener
{
public:
    void open(const QString& address) override;

    [[nodiscard]] const QStringList& opened() const { return m_opened; }

private:
    QStringList m_opened;
};

} // namespace zorvane
