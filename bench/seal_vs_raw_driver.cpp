// SPDX-License-Identifier: MIT
// Sealing and unsealing through the engine (sealed blocks of version 3, chunks on every
// core) beside libsodium's own single-threaded secret stream doing the same work on the
// same bytes in memory, each side with one Argon2id derivation at the default limits;
// and a new password for a sealed 100 MiB secret beside the same work done raw (two
// derivations, the stream decrypted and encrypted again).
//
//   engine_seal_vs_raw [size in MiB, default 2048] [rounds, default 3] [folder]
//
// The folder (default /dev/shm, else $TMPDIR or /tmp) holds the secret, the envelope
// and the unsealed copy, so that the engine's file work happens in memory too. Prints
// the medians of each side (wall clock, and processor time of the calling thread) and
// their ratios as table rows for bench/README.md.

#include "BenchPassword.h"
#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedVersion3.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sodium.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zorvane;

constexpr std::string_view Password = "a long enough passphrase for the bench";
constexpr std::size_t Chunk = sealed::ChunkSize;
constexpr std::size_t Overhead = sealed::ChunkOverhead;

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

void DeriveOnce(unsigned char* key, const SealingLimits& limits)
{
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    if (crypto_pwhash(key, 32, Password.data(), Password.size(), salt, limits.opsLimit,
                      limits.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        Fail("Argon2id ran out of memory");
    }
}

// libsodium alone: one derivation, then the stream over `plain` into `cipher`.
void RawSeal(const std::vector<char>& plain, std::vector<char>& cipher,
             unsigned char (&header)[crypto_secretstream_xchacha20poly1305_HEADERBYTES],
             unsigned char (&fileKey)[32], const SealingLimits& limits)
{
    unsigned char wrappingKey[32];
    DeriveOnce(wrappingKey, limits);
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, header, fileKey);
    const std::size_t chunks = plain.size() / Chunk + 1;
    for (std::size_t i = 0; i < chunks; ++i) {
        const bool last = i + 1 == chunks;
        const std::size_t count = last ? plain.size() % Chunk : Chunk;
        crypto_secretstream_xchacha20poly1305_push(
            &state, reinterpret_cast<unsigned char*>(cipher.data() + i * (Chunk + Overhead)),
            nullptr, reinterpret_cast<const unsigned char*>(plain.data() + i * Chunk), count,
            nullptr, 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                 : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    }
}

// Decrypts into `plain`, which may be one chunk long: the chunks then share it.
void RawUnseal(const std::vector<char>& cipher, std::vector<char>& plain, std::size_t plainSize,
               const unsigned char (&header)[crypto_secretstream_xchacha20poly1305_HEADERBYTES],
               const unsigned char (&fileKey)[32], const SealingLimits& limits)
{
    unsigned char wrappingKey[32];
    DeriveOnce(wrappingKey, limits);
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_pull(&state, header, fileKey);
    const std::size_t chunks = plainSize / Chunk + 1;
    for (std::size_t i = 0; i < chunks; ++i) {
        const bool last = i + 1 == chunks;
        const std::size_t count = last ? plainSize % Chunk : Chunk;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(
                &state, reinterpret_cast<unsigned char*>(plain.data() + (i * Chunk) % plain.size()),
                nullptr, &tag,
                reinterpret_cast<const unsigned char*>(cipher.data() + i * (Chunk + Overhead)),
                count + Overhead, nullptr, 0) != 0) {
            Fail("the raw stream does not authenticate");
        }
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

std::vector<char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    WriteRandomFile(secretPath, size);

    // The raw side moves as many bytes as the envelope's stream carries: the secret
    // with its name and size in front and the padding behind, so that both sides do
    // the same cipher work.
    std::vector<char> plainIn = ReadFile(secretPath);
    plainIn.resize(sealed::StreamPlainSize(size));
    std::vector<char> cipher(sealed::StreamSize(plainIn.size()));
    // The raw side's plaintext out goes into one chunk's room: less memory for the
    // gigabytes, and if anything faster for it, since the room stays in the cache.
    std::vector<char> plainOut(Chunk);
    unsigned char header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    unsigned char fileKey[32];
    crypto_secretstream_xchacha20poly1305_keygen(fileKey);
    EngineContext context;

    std::printf("| step | secret | engine wall (s) | raw wall (s) | ratio | engine calling "
                "thread CPU (s) | raw CPU (s) | ratio | engine's other threads CPU (s) |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    const std::string sizeLabel = std::to_string(mib) + " MiB";
    // With the lowest limits the derivation takes no time: the stream alone.
    const auto sealRounds = [&](const SealingLimits& limits, const std::string& label) {
        std::vector<Timing> rawSeal, engineSeal, rawUnseal, engineUnseal;
        for (int round = 0; round < rounds; ++round) {
            rawSeal.push_back(Measure([&] { RawSeal(plainIn, cipher, header, fileKey, limits); }));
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
            rawUnseal.push_back(Measure(
                [&] { RawUnseal(cipher, plainOut, plainIn.size(), header, fileKey, limits); }));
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
                Check(block->writeSecret(*source, *output, operation), "unseal");
                Check(output->close(), "close");
            }));
        }
        if (FileDigest(unsealedPath) != FileDigest(secretPath)) {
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
    std::vector<char> passwdPlain = ReadFile(passwdSecret);
    passwdPlain.resize(sealed::StreamPlainSize(PasswdSize));
    std::vector<char> passwdCipher(sealed::StreamSize(passwdPlain.size()));
    std::vector<char> passwdOut(passwdPlain.size());
    RawSeal(passwdPlain, passwdCipher, header, fileKey, DefaultSealingLimits);
    GuardedPassword current = bench::GuardedOrExit(Password);
    Check(HideFormat::Sealed().hideFile(passwdSecret, carrier, target, current, context), "hide");
    std::vector<Timing> rawPasswd, enginePasswd;
    for (int round = 0; round < rounds; ++round) {
        rawPasswd.push_back(Measure([&] {
            RawUnseal(passwdCipher, passwdOut, passwdOut.size(), header, fileKey,
                      DefaultSealingLimits);
            RawSeal(passwdOut, passwdCipher, header, fileKey, DefaultSealingLimits);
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
