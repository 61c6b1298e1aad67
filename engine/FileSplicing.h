// SPDX-License-Identifier: MIT
#pragma once

#include "EngineResult.h"

#include <cstdint>
#include <string>

namespace zorvane {

// Removes the file at `path` whatever its permissions; does nothing when there is
// none. A folder or anything else that is not a file or a symbolic link is left alone.
[[nodiscard]] Status DeleteIfExists(const std::string& path);

// Writes `first` and then `second` into the new file `output`.
[[nodiscard]] Status JoinFiles(const std::string& first, const std::string& second,
                               const std::string& output, const EngineContext& context);

// Writes the last n bytes of `source` to the new file `tail`; with mode 2 it first
// writes the other (length - n) bytes to the new file `head`. Any other mode leaves
// `head` alone. Damaged when n exceeds the source's length.
[[nodiscard]] Status SplitFile(const std::string& source, const std::string& head,
                               const std::string& tail, std::uint64_t n, int mode,
                               const EngineContext& context);

} // namespace zorvane
