// SPDX-License-Identifier: MIT
#include "tests/support/RecordingUrlOpener.h"

namespace zorvane {

void RecordingUrlOpener::open(const QString& address)
{
    opened_.append(address);
}

} // namespace zorvane
