// SPDX-License-Identifier: MIT
#pragma once

#include "ExitCode.h"
#include "engine/zorvane/Error.h"

#include <expected>
#include <string>

namespace zorvane::cli {

// Why a command stopped: the status to exit with and the line to show.
struct CliFailure
{
    ExitCode code = ExitCode::FileError;
    std::string message;

    [[nodiscard]] static CliFailure fromEngine(const EngineError& error)
    {
        return {ExitCodeFor(error.kind), error.message()};
    }
};

template<typename T>
using CliResult = std::expected<T, CliFailure>;

} // namespace zorvane::cli
