#pragma once

#include "engine/HideHeader.h"

#include <QString>
#include <optional>
#include <string>

namespace zorvane {

class FlowHost;

// The header check that unhide, change password and clean run before any work,
// with the BusyFlag down. Returns the header, or nothing after telling the user
// why: no hidden block or the wrong password, a damaged block, or a file that
// cannot be read. The progress display is stopped on a refusal, harmless since it
// never started.
[[nodiscard]] std::optional<HideHeader>
ReadHeaderOrReport(FlowHost& host, const QString& carrierPath, const std::string& key);

} // namespace zorvane
