// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"

#include <optional>
#include <string>

namespace zorvane::cli {

// The folder for the program's work files, with a trailing "/". By default the
// per-user application folder ($XDG_DATA_HOME/zorvane/ or
// $HOME/.local/share/zorvane/), tightened to 0700 when it exists, is ours and is open
// to others; a folder given with --work-dir keeps the rights the user set. Neither is
// created here: a run that writes nothing there leaves no folder behind.
[[nodiscard]] CliResult<std::string> PrepareWorkFolder(const std::optional<std::string>& override);

// Creates the work folder and its missing parents, private (0700), just before the
// first file is written there.
[[nodiscard]] CliResult<void> CreateWorkFolder(const std::string& folder);

} // namespace zorvane::cli
