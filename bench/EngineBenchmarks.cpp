// SPDX-License-Identifier: MIT
// Throughput of the cipher and of whole operations on 64 MiB files. The files live in
// a temporary folder that is removed when the run ends.

#include "BenchPassword.h"
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zorvane;

constexpr std::size_t CarrierSize = 64U * 1024U * 1024U;

class BenchFolder
{
public:
    BenchFolder()
    {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temporary != nullptr ? temporary : "/tmp") + "/zorvane-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_root = pattern + "/";
        writeFile("carrier.bin", CarrierSize);
        writeFile("secret.txt", 13);
    }
    ~BenchFolder() { std::filesystem::remove_all(m_root); }

    [[nodiscard]] std::string path(const std::string& name) const { return m_root + name; }
    [[nodiscard]] EngineContext context() const { return EngineContext{}; }

private:
    void writeFile(const std::string& name, std::size_t size) const
    {
        std::vector<char> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>(i * 131U + (i >> 11));
        }
        std::ofstream(path(name), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string m_root;
};

BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

constexpr std::string_view PasswordText = "passw0rd";
// The ordinary format's key for the password, for the cipher alone.
const std::string Key = PasswordScramble(PasswordText);

const GuardedPassword& Password()
{
    static const GuardedPassword password = bench::GuardedOrExit(PasswordText);
    return password;
}

void Fail(benchmark::State& state, const EngineError& error)
{
    state.SkipWithError(error.message().c_str());
}

constexpr std::size_t BufferSize = 256U * 1024U;

// The cipher as operations run it: the key laid out once, then applied block by block.
void BM_RepeatingKeyXorBlock(benchmark::State& state)
{
    std::vector<char> block(BufferSize, 'x');
    const RepeatingKeyXor cipher(Key);
    std::uint64_t offset = 0;
    for (auto _ : state) {
        cipher.apply(block, offset);
        offset += block.size();
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_RepeatingKeyXorBlock);

// What the cipher is measured against: copying the same buffer.
void BM_MemcpyBlock(benchmark::State& state)
{
    std::vector<char> source(BufferSize, 'x');
    std::vector<char> block(BufferSize);
    for (auto _ : state) {
        std::memcpy(block.data(), source.data(), block.size());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_MemcpyBlock);

void BM_HideSecret(benchmark::State& state)
{
    const std::string target = Folder().path("target.bin");
    for (auto _ : state) {
        if (auto done = HideFormat::Ordinary().hideFile(Folder().path("secret.txt"),
                                                        Folder().path("carrier.bin"), target,
                                                        Password(), Folder().context());
            !done) {
            Fail(state, done.error());
            break;
        }
    }
    std::filesystem::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CarrierSize));
}
BENCHMARK(BM_HideSecret)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CleanCarrier(benchmark::State& state)
{
    const std::string target = Folder().path("target.bin");
    for (auto _ : state) {
        state.PauseTiming();
        const auto hidden = HideFormat::Ordinary().hideFile(Folder().path("secret.txt"),
                                                            Folder().path("carrier.bin"), target,
                                                            Password(), Folder().context());
        state.ResumeTiming();
        if (!hidden) {
            Fail(state, hidden.error());
            break;
        }
        auto opened = HiddenCarrier::Open(target, Password(), Folder().context());
        if (!opened) {
            Fail(state, opened.error());
            break;
        }
        if (auto done = opened->clean(Folder().context()); !done) {
            Fail(state, done.error());
            break;
        }
    }
    std::filesystem::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CarrierSize));
}
BENCHMARK(BM_CleanCarrier)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
