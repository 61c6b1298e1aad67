// SPDX-License-Identifier: MIT
#pragma once

// The commands' work on secrets embedded in a carrier's samples (--embed), and the
// capacity that info --capacity reports.

#include "CliFailure.h"
#include "CommandSession.h"

#include <cstdint>
#include <string>

namespace zorvane::cli {

// The bits per sample that --payload asks for, or the default; a warning goes to
// standard error when it is above the default.
[[nodiscard]] CliResult<double> EmbeddingPayload(const CommandSession& session);
// Refused, saying the capacity, when `secretBytes` (secret and name) do not fit.
[[nodiscard]] CliResult<void> CheckEmbeddingFits(const std::string& carrierPath,
                                                 std::uint64_t secretBytes, double payload);

[[nodiscard]] CliResult<std::string> RunEmbeddedUnhide(CommandSession& session);
[[nodiscard]] CliResult<std::string> RunEmbeddedPasswd(CommandSession& session);
[[nodiscard]] CliResult<std::string> RunEmbeddedClean(CommandSession& session);
[[nodiscard]] CliResult<std::string> RunEmbeddedInfo(CommandSession& session);
[[nodiscard]] CliResult<std::string> RunCapacityInfo(CommandSession& session);

} // namespace zorvane::cli
