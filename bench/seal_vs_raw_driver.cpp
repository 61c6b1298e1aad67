// SPDX-License-Identifier: MIT
// Sealing and unsealing through the engine (sealed blocks of version 3, chunks on every
// core) beside the floor (SealFloor.h: libsodium's secret stream on one thread doing the
// same work from file to file), each side with one Argon2id derivation; and a new
// password for a sealed 100 MiB secret beside the same work done by the floor (two
// derivations, the stream decrypted to a file and encrypted again).
//
//   engine_seal_vs_raw [size in MiB, default 2048] [rounds, default 3] [folder]
//
// The folder (default /dev/shm, else $TMPDIR or /tmp) holds the secret and each side's
// sealed and unsealed copies, so that the file work happens in memory. Prints
// the medians of each side (wall clock, and processor time of the calling thread) and
// their ratios as table rows for bench/README.md.

#include "BenchPassword.h"
#include "SealFloor.h"
#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedVersion3.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sodium.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace zorvane;

constexpr std::string_view Password = "a long enough passphrase for the bench";

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "engine_seal_vs_raw: %s\n", what.c_str());
    std::exit(1);
}

void Check(const Status& status, const char* step)
{
    if (!status) {
        Fail(std::string(step) + ": " + status.error().message());
    }
}

double ClockSeconds(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall-clock time, and processor time of the calling thread and of the whole process.
// On a busy machine the calling thread's time is what the wall clock would show on two
// idle cores, as long as the second thread keeps up.
struct Timing
{
    double wall = 0;
    double thread = 0;
    double process = 0;
};

Timing Measure(const std::function<void()>& work)
{
    const double wall = ClockSeconds(CLOCK_MONOTONIC);
    const double thread = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    work();
    return {ClockSeconds(CLOCK_MONOTONIC) - wall, ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - thread,
            ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - process};
}

Timing Median(std::vector<Timing> values)
{
    std::ranges::sort(values, {}, &Timing::wall);
    return values[values.size() / 2];
}

// The floor from the file at `input` to a new file at `output`.
void Floor(bool seal, const SealingLimits& limits, const std::string& input,
           const std::string& output)
{
    const int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) {
        Fail("cannot open the floor's files");
    }
    if (seal) {
        bench::FloorSeal(Password, limits, in, out);
    } else {
        bench::FloorUnseal(Password, limits, in, out);
    }
    ::close(in);
    if (::close(out) != 0) {
        Fail("cannot close the floor's output");
    }
}

void WriteRandomFile(const std::string& path, std::uint64_t size)
{
    std::ofstream out(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (std::uint64_t done = 0; done < size; done += block.size()) {
        randombytes_buf(block.data(), block.size());
        out.write(block.data(),
                  static_cast<std::streamsize>(std::min<std::uint64_t>(block.size(), size - done)));
    }
    if (!out) {
        Fail("cannot write " + path);
    }
}

// BLAKE2b of a whole file, read in blocks: compares files of gigabytes without holding them.
std::string FileDigest(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 32);
    std::vector<char> block(1 << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(block.data()),
                                  static_cast<unsigned long long>(in.gcount()));
    }
    std::string digest(32, '\0');
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(digest.data()), 32);
    return digest;
}

std::string DefaultFolder()
{
    if (std::filesystem::is_directory("/dev/shm")) {
        return "/dev/shm";
    }
    const char* temporary = std::getenv("TMPDIR");
    return temporary != nullptr ? temporary : "/tmp";
}

void PrintRow(const char* step, const std::string& size, const Timing& engine, const Timing& raw)
{
    std::printf("| %s | %s | %.3f | %.3f | %.2fx | %.3f | %.3f | %.2fx | %.3f |\n", step,
                size.c_str(), engine.wall, raw.wall, engine.wall / raw.wall, engine.thread,
                raw.thread, engine.thread / raw.thread, engine.process - engine.thread);
}

} // namespace

int main(int argc, char** argv)
{
    const std::uint64_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2048;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    std::string folder = (argc > 3 ? argv[3] : DefaultFolder()) + "/zorvane-seal-XXXXXX";
    if (sodium_init() < 0 || mib == 0 || rounds < 1 || ::mkdtemp(folder.data()) == nullptr) {
        Fail("usage: engine_seal_vs_raw [size in MiB] [rounds] [folder]");
    }
    folder += "/";
    const std::uint64_t size = mib << 20;
    const std::string secretPath = folder + "secret.bin";
    const std::string envelopePath = folder + "envelope";
    const std::string unsealedPath = folder + "unsealed";
    const std::string floorSealed = folder + "floor.sealed";
    const std::string floorUnsealed = folder + "floor.unsealed";
    WriteRandomFile(secretPath, size);
    EngineContext context;

    std::printf("| step | secret | engine wall (s) | floor wall (s) | ratio | engine calling "
                "thread CPU (s) | floor CPU (s) | ratio | engine's other threads CPU (s) |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    const std::string sizeLabel = std::to_string(mib) + " MiB";
    // With the lowest limits the derivation takes no time: the stream alone.
    const auto sealRounds = [&](const SealingLimits& limits, const std::string& label) {
        std::vector<Timing> rawSeal, engineSeal, rawUnseal, engineUnseal;
        for (int round = 0; round < rounds; ++round) {
            rawSeal.push_back(Measure([&] { Floor(true, limits, secretPath, floorSealed); }));
            std::filesystem::remove(envelopePath);
            engineSeal.push_back(Measure([&] {
                auto secret = PosixFile::OpenForReading(secretPath, PosixFile::Links::Refuse);
                auto output = PosixFile::OpenOrCreateForWriting(envelopePath);
                if (!secret || !output) {
                    Fail("cannot open the files");
                }
                OperationContext operation(context);
                SealedV3Options options;
                options.limits = limits;
                Check(SealSecretV3(*secret, size, "secret.bin", Password, options, *output,
                                   operation),
                      "seal");
                Check(output->close(), "close");
            }));
            std::filesystem::remove(floorUnsealed);
            rawUnseal.push_back(Measure([&] { Floor(false, limits, floorSealed, floorUnsealed); }));
            std::filesystem::remove(unsealedPath);
            engineUnseal.push_back(Measure([&] {
                auto source = PosixFile::OpenForReading(envelopePath, PosixFile::Links::Refuse);
                auto output = PosixFile::OpenOrCreateForWriting(unsealedPath);
                if (!source || !output) {
                    Fail("cannot open the files");
                }
                // The file is the block alone; its length varies with the random padding.
                auto block = SealedV3Block::Open(*source, std::filesystem::file_size(envelopePath),
                                                 Password, limits);
                if (!block) {
                    Fail("open: " + block.error().message());
                }
                Check(block->readMetadata(*source), "first chunk");
                OperationContext operation(context);
                Check(block->writeSecretToNewFile(*source, *output, operation), "unseal");
                Check(output->close(), "close");
            }));
        }
        if (FileDigest(unsealedPath) != FileDigest(secretPath) ||
            FileDigest(floorUnsealed) != FileDigest(secretPath)) {
            Fail("an unsealed copy differs from the secret");
        }
        PrintRow(("seal" + label).c_str(), sizeLabel, Median(engineSeal), Median(rawSeal));
        PrintRow(("unseal" + label).c_str(), sizeLabel, Median(engineUnseal), Median(rawUnseal));
    };
    sealRounds(DefaultSealingLimits, "");
    sealRounds(LowestSealingLimits, " (stream only)");

    // A new password for a sealed 100 MiB secret in a 100 KiB carrier.
    constexpr std::uint64_t PasswdSize = 100ULL << 20;
    const std::string passwdSecret = folder + "passwd.bin";
    const std::string carrier = folder + "carrier.bmp";
    const std::string target = folder + "target.bmp";
    WriteRandomFile(passwdSecret, PasswdSize);
    std::ofstream(carrier, std::ios::binary) << std::string(100 * 1024, 'c');
    const std::string passwdSealed = folder + "passwd.sealed";
    const std::string passwdUnsealed = folder + "passwd.unsealed";
    Floor(true, DefaultSealingLimits, passwdSecret, passwdSealed);
    GuardedPassword current = bench::GuardedOrExit(Password);
    Check(HideFormat::Sealed().hideFile(passwdSecret, carrier, target, current, context), "hide");
    std::vector<Timing> rawPasswd, enginePasswd;
    for (int round = 0; round < rounds; ++round) {
        rawPasswd.push_back(Measure([&] {
            Floor(false, DefaultSealingLimits, passwdSealed, passwdUnsealed);
            Floor(true, DefaultSealingLimits, passwdUnsealed, passwdSealed);
        }));
        GuardedPassword next =
            bench::GuardedOrExit(round % 2 == 0 ? "another long passphrase here" : Password);
        enginePasswd.push_back(Measure([&] {
            auto opened = HiddenCarrier::Open(target, current, context);
            if (!opened) {
                Fail("open: " + opened.error().message());
            }
            Check(opened->changePassword(next, context), "passwd");
        }));
        current = std::move(next);
    }
    std::filesystem::remove_all(folder);

    PrintRow("passwd", "100 MiB", Median(enginePasswd), Median(rawPasswd));
    return 0;
}
