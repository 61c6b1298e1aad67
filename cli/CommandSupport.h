#pragma once

#include "CliFailure.h"
#include "CommandSession.h"
#include "ProgressLine.h"
#include "engine/EngineResult.h"
#include "engine/HideHeader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane::cli {

inline constexpr std::string_view NotFoundMessage =
    "This file has not hidden information in it or the password is wrong !";

// The size of the regular file at `path`, refused with `tooSmallMessage` when it
// has fewer than `minimumSize` bytes.
[[nodiscard]] CliResult<std::uint64_t> CheckInputFile(const std::string& path,
                                                      std::uint64_t minimumSize,
                                                      std::string_view tooSmallMessage);

// An engine context whose block callback moves `progress`.
[[nodiscard]] EngineContext MakeEngineContext(const std::string& workFolder,
                                              ProgressLine& progress);

// Reads the hidden header with `key`, telling the user the desktop program's
// words when there is none or the password is wrong.
[[nodiscard]] CliResult<HideHeader>
FindHideHeader(const std::string& carrierPath, std::string_view key, const std::string& workFolder);

// A carrier whose hidden block the user's password opened.
struct UnlockedCarrier
{
    std::uint64_t size = 0; // bytes of the whole file, for the progress line
    std::string key;        // the scramble of the password
    HideHeader header;
};

// The start of unhide, passwd and clean: the carrier operand must be a file of at
// least 100 bytes, and the password asked for with `passwordPrompt` must open its
// hidden block.
[[nodiscard]] CliResult<UnlockedCarrier> UnlockCarrier(CommandSession& session,
                                                       std::string_view passwordPrompt);

} // namespace zorvane::cli
