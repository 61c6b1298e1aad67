// SPDX-License-Identifier: MIT
#pragma once

#include "CliArguments.h"
#include "PasswordInput.h"

#include <string>

namespace zorvane::cli {

// What every command gets from the front end: its arguments, where its passwords
// come from, and the folder for the engine's work files.
struct CommandSession
{
    const CliArguments& arguments;
    PasswordInput& passwords;
    std::string workFolder;
};

} // namespace zorvane::cli
