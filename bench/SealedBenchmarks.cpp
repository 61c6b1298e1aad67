// SPDX-License-Identifier: MIT
// The cost of one password guess against a sealed envelope: the Argon2id derivation at
// the limits written in it, followed by the failed unwrapping of the file key. Argument
// 0: the limits every new envelope gets; 1: the most a reader accepts, which is what a
// crafted file can make every open cost.

#include "engine/format/SealedEnvelope.h"
#include "tests/support/SealedEnvelopeWriter.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace zorvane;

class EnvelopeFile
{
public:
    explicit EnvelopeFile(const SealingLimits& limits)
    {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temporary != nullptr ? temporary : "/tmp") + "/zorvane-guess-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_root = pattern + "/";
        auto secret = PosixFile::OpenOrCreateForWriting(m_root + "secret");
        auto envelope = PosixFile::OpenOrCreateForWriting(m_root + "envelope");
        EngineContext context;
        OperationContext operation(context);
        if (!secret || !secret->write(std::string_view("a secret")) || !envelope ||
            !test::SealSecret(*secret, 0, "secret", "the right password", limits, *envelope,
                              operation)) {
            std::abort();
        }
    }
    ~EnvelopeFile() { std::filesystem::remove_all(m_root); }

    [[nodiscard]] std::string path() const { return m_root + "envelope"; }

private:
    std::string m_root;
};

void BM_SealedPasswordGuess(benchmark::State& state)
{
    const SealingLimits limits = state.range(0) == 0 ? DefaultSealingLimits : HighestSealingLimits;
    const EnvelopeFile envelopeFile(limits);
    auto envelope = PosixFile::OpenForReading(envelopeFile.path(), PosixFile::Links::Refuse);
    const auto length = envelope ? envelope->size() : Result<std::uint64_t>{};
    if (!envelope || !length) {
        state.SkipWithError("cannot open the envelope");
        return;
    }
    for (auto _ : state) {
        const auto unlocked = UnlockedEnvelope::Unlock(*envelope, 0, *length, "a wrong guess");
        if (unlocked || unlocked.error().kind != ErrorKind::NotFound) {
            state.SkipWithError("a wrong guess was not refused as such");
            break;
        }
    }
    state.counters["opslimit"] = static_cast<double>(limits.opsLimit);
    state.counters["memlimit_MiB"] = static_cast<double>(limits.memLimit >> 20);
}
BENCHMARK(BM_SealedPasswordGuess)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
