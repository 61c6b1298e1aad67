// SPDX-License-Identifier: MIT
#pragma once

#include "CliFailure.h"
#include "CommandSession.h"
#include "ProgressLine.h"
#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/HiddenCarrier.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane::cli {

inline constexpr std::string_view FileTooSmallMessage = "the file must be more than 100Byte";
inline constexpr std::string_view CarrierTooSmallMessage =
    "the carrier file must be more than 100Byte";
inline constexpr std::string_view NotFoundMessage =
    "This file has not hidden information in it or the password is wrong !";

// The size of the regular file at `path`, refused with `tooSmallMessage` when it
// has fewer than `minimumSize` bytes.
[[nodiscard]] CliResult<std::uint64_t> CheckInputFile(const std::string& path,
                                                      std::uint64_t minimumSize,
                                                      std::string_view tooSmallMessage);

// True when `path` cannot name a file to write: empty, ending in '/', or a folder.
[[nodiscard]] bool NamesFolder(const std::string& path);

// Refuses, unless `force` is set, a destination where something already exists (a
// dangling link too): replacing a file is what the user asks for, never a surprise.
[[nodiscard]] CliResult<void> RefuseExistingFile(const std::string& path, bool force);

// Tells the user once, on stderr and not with --quiet, that the ordinary format gives
// the password being set away, so that it is not used for anything else.
void NoteReadablePassword(const CommandSession& session);

// An engine context whose block callback moves `progress`.
[[nodiscard]] EngineContext MakeEngineContext(ProgressLine& progress);

// The start of unhide, passwd and clean: the carrier operand must be a file of at
// least 100 bytes, and the password asked for with `passwordPrompt` must open its
// hidden block. The carrier stays open and locked until the command ends.
[[nodiscard]] CliResult<HiddenCarrier> UnlockCarrier(CommandSession& session,
                                                     std::string_view passwordPrompt);

} // namespace zorvane::cli
