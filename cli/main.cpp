// SPDX-License-Identifier: MIT
#include "CliMain.h"

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return zorvane::cli::RunCli(arguments);
}
