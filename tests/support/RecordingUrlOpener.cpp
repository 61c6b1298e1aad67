// SPDX-License-Identifier: MIT
#include "tests/support/RecordingUrlOpener.h"

namespace zorvane {

void RecordingUrlOpener::open(const QString& address)
{
    m_opened.append(address);
}

} // namespace zorvane
