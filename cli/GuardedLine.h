// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"

#include <cstddef>
#include <expected>
#include <string>

namespace zorvane::cli {

// A password is one short line; 4 KiB is more than any could need.
inline constexpr std::size_t MaxPasswordLineBytes = 4096;

// Reads one line from `fd` a byte at a time, so that nothing after it is taken, straight
// into guarded memory; the line end (LF, or CR LF) is dropped. The errno value when
// reading fails, EOVERFLOW when the line is longer than MaxPasswordLineBytes, ENOMEM
// when guarded memory is not to be had.
[[nodiscard]] std::expected<GuardedPassword, int> ReadGuardedLine(int fd);

// The reason to show for an error of ReadGuardedLine.
[[nodiscard]] std::string LineReadProblem(int error);

} // namespace zorvane::cli
