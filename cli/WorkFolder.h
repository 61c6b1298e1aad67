// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"

#include <optional>
#include <string>

namespace zorvane::cli {

// The folder for the engine's work files, with a trailing "/". By default the
// per-user application folder ($XDG_DATA_HOME/zorvane/ or
// $HOME/.local/share/zorvane/), created private (0700) and tightened to 0700 when
// it is ours and open to others. A folder given with --work-dir is created when
// missing but its rights are left as the user set them.
[[nodiscard]] CliResult<std::string> PrepareWorkFolder(const std::optional<std::string>& override);

} // namespace zorvane::cli
