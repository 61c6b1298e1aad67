// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"

namespace zorvane::cli {

// One exit status per kind of outcome, so that scripts can tell them apart.
enum class ExitCode : int
{
    Success = 0,
    NotFound = 1, // no hidden block, or the wrong password
    Usage = 2,    // bad arguments or refused input; nothing was written
    Damaged = 3,  // a hidden block whose header is malformed
    FileError = 4,
};

[[nodiscard]] constexpr ExitCode ExitCodeFor(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::NotFound:
        return ExitCode::NotFound;
    case ErrorKind::Refused:
        return ExitCode::Usage;
    case ErrorKind::Damaged:
        return ExitCode::Damaged;
    case ErrorKind::Io:
    case ErrorKind::Stopped:
        return ExitCode::FileError;
    }
    return ExitCode::FileError;
}

} // namespace zorvane::cli
