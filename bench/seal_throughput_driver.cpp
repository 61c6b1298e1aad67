// SPDX-License-Identifier: MIT
// Hides a large secret in a small carrier, in the ordinary format or sealed, then
// unhides it again, for bench/seal_throughput.sh, which compares the two and watches
// the memory they take.
//
//   engine_seal_throughput <ordinary|sealed> <secret> <folder>
//
// writes <folder>/carrier.bmp, <folder>/target.bmp and <folder>/!<secret's name>.

#include "BenchPassword.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace zorvane;

// Wall-clock and processor time since it was made, so a run on a busy machine still
// shows what the work itself costs.
class Stopwatch
{
public:
    void print(const char* mode, const char* step, double mib) const
    {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        const double cpu = static_cast<double>(std::clock() - m_cpuStart) / CLOCKS_PER_SEC;
        std::printf("%s %s: %.2f s (processor %.2f s), %.0f MiB/s\n", mode, step, seconds, cpu,
                    mib / seconds);
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::clock_t m_cpuStart = std::clock();
};

int Report(const EngineError& error)
{
    std::fprintf(stderr, "engine_seal_throughput: %s\n", error.message().c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "ordinary" && mode != "sealed") {
        std::fprintf(stderr, "usage: engine_seal_throughput <ordinary|sealed> <secret> <folder>\n");
        return 2;
    }
    const std::string secret = argv[2];
    const std::string folder = std::string(argv[3]) + "/";
    const std::string carrier = folder + "carrier.bmp";
    const std::string target = folder + "target.bmp";
    std::filesystem::create_directories(folder);
    std::ofstream(carrier, std::ios::binary) << std::string(100 * 1024, 'c');

    EngineContext context;
    const GuardedPassword password = bench::GuardedOrExit("a long enough passphrase");
    const double mib = static_cast<double>(std::filesystem::file_size(secret)) / (1024.0 * 1024.0);

    const Stopwatch hiding;
    const bool seal = mode == "sealed";
    if (auto hidden =
            seal ? HideFormat::Sealed().hideFile(secret, carrier, target, password, context)
                 : HideFormat::Ordinary().hideFile(secret, carrier, target, password, context);
        !hidden) {
        return Report(hidden.error());
    }
    hiding.print(mode.c_str(), "hide  ", mib);

    const Stopwatch unhiding;
    auto opened = HiddenCarrier::Open(target, password, context);
    if (!opened) {
        return Report(opened.error());
    }
    const auto unhidden = opened->unhide(context);
    if (!unhidden) {
        return Report(unhidden.error());
    }
    unhiding.print(mode.c_str(), "unhide", mib);
    return 0;
}
