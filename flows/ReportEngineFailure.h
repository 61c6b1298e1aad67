// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"

namespace zorvane {

class FlowServices;

// Ends a flow whose engine call failed: a "--" report line that says what failed
// and a stop box with the engine's message; a stop the user asked for gets the line
// "--stopped" alone. The caller stops the progress display
// first and lowers the busy flag after.
void ReportEngineFailure(FlowServices& host, const EngineError& error);

} // namespace zorvane
