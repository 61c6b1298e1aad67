// SPDX-License-Identifier: MIT
#include "CliMain.h"
#include "engine/zorvane/CoreDumpGuard.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    if (!zorvane::KeepMemoryOutOfCoreDumps()) {
        std::fputs("zorvane-cli: warning: passwords could not be kept out of core dumps\n", stderr);
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return zorvane::cli::RunCli(arguments);
}
