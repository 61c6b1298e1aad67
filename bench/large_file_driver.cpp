// SPDX-License-Identifier: MIT
// Hides a 13-byte secret in a large carrier and cleans it again, for
// bench/large_file.sh, which watches the memory this takes.
//
//   engine_large_file <carrier> <folder>
//
// writes <folder>/secret.txt and <folder>/target.bin (cleaned at the end, so it should
// equal the carrier); nothing else may be left in <folder>.

#include "BenchPassword.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace zorvane;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Report(const EngineError& error)
{
    std::fprintf(stderr, "engine_large_file: %s\n", error.message().c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: engine_large_file <carrier> <folder>\n");
        return 2;
    }
    const std::string carrier = argv[1];
    const std::string folder = std::string(argv[2]) + "/";
    const std::string secret = folder + "secret.txt";
    const std::string target = folder + "target.bin";
    std::filesystem::create_directories(folder);
    std::ofstream(secret, std::ios::binary) << "13 secret b.\n";

    EngineContext context;
    const GuardedPassword password = bench::GuardedOrExit("passw0rd");

    auto start = std::chrono::steady_clock::now();
    if (auto hidden = HideFormat::Ordinary().hideFile(secret, carrier, target, password, context);
        !hidden) {
        return Report(hidden.error());
    }
    std::printf("hide:  %.2f s\n", SecondsSince(start));

    start = std::chrono::steady_clock::now();
    auto opened = HiddenCarrier::Open(target, password, context);
    if (!opened) {
        return Report(opened.error());
    }
    if (auto cleaned = opened->clean(context); !cleaned) {
        return Report(cleaned.error());
    }
    std::printf("clean: %.2f s\n", SecondsSince(start));
    return 0;
}
