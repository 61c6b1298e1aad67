// SPDX-License-Identifier: MIT
// Sealed envelopes: unlocked with the password, verified, decrypted and sealed anew
// under another password, which must give back the same secret.
//
// Argon2id limits within the range a reader accepts are set to the cheapest ones
// before the envelope is read (the seeds use them, so their key still unwraps): one
// derivation at the highest limits costs seconds and 1 GiB, which would leave the
// fuzzer nothing else to do. Limits outside the range are kept, for the refusal.

#include "FuzzSupport.h"
#include "engine/format/SealedEnvelope.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/PosixFile.h"
#include "tests/support/SealedEnvelopeWriter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace zorvane;
using zorvane::fuzz::Require;

constexpr std::string_view Password = "fuzzing password";
constexpr std::string_view NewPassword = "another fuzzing password";

std::uint64_t LoadLittleEndian(const std::string& bytes, std::size_t offset)
{
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < 8; ++index) {
        value |= std::uint64_t{static_cast<unsigned char>(bytes[offset + index])} << (8 * index);
    }
    return value;
}

void StoreLittleEndian(std::string& bytes, std::size_t offset, std::uint64_t value)
{
    for (std::size_t index = 0; index < 8; ++index) {
        bytes[offset + index] = static_cast<char>(value >> (8 * index));
    }
}

void CheapenLimits(std::string& envelope)
{
    if (envelope.size() < sealed::MemLimitOffset + 8) {
        return;
    }
    const auto cheapen = [&envelope](std::size_t offset, std::uint64_t lowest,
                                     std::uint64_t highest) {
        const std::uint64_t value = LoadLittleEndian(envelope, offset);
        if (value >= lowest && value <= highest) {
            StoreLittleEndian(envelope, offset, lowest);
        }
    };
    cheapen(sealed::OpsLimitOffset, LowestSealingLimits.opsLimit, HighestSealingLimits.opsLimit);
    cheapen(sealed::MemLimitOffset, LowestSealingLimits.memLimit, HighestSealingLimits.memLimit);
}

PosixFile Reading(const std::string& path)
{
    auto file = PosixFile::OpenForReading(path, PosixFile::Links::Refuse);
    Require(file.has_value(), "cannot open a scratch file");
    return std::move(*file);
}

PosixFile Writing(const std::string& path)
{
    auto file = PosixFile::OpenOrCreateForWriting(path);
    Require(file.has_value(), "cannot create a scratch file");
    return std::move(*file);
}

// Decrypts the envelope into `path`; the bytes, or nothing when a chunk fails.
std::optional<std::string> Decrypt(const UnlockedEnvelope& envelope, const PosixFile& source,
                                   const std::string& path, const EngineContext& context)
{
    OperationContext operation(context);
    PosixFile output = Writing(path);
    const auto written = envelope.writeSecret(source, output, operation);
    Require(output.close().has_value(), "cannot close a scratch file");
    if (!written) {
        Require(written.error().kind == ErrorKind::Damaged, "decryption failed but not as damage");
        return std::nullopt;
    }
    return fuzz::ReadWholeFile(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& scratch = fuzz::ScratchFolder::Get();
    scratch.clear();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CheapenLimits(bytes);
    const std::string path = scratch.file("envelope.bin");
    fuzz::WriteWholeFile(path, bytes);
    const PosixFile source = Reading(path);
    const EngineContext context;

    auto envelope = UnlockedEnvelope::Unlock(source, 0, bytes.size(), Password);
    if (!envelope) {
        const ErrorKind kind = envelope.error().kind;
        Require(kind == ErrorKind::NotFound || kind == ErrorKind::Damaged,
                "a readable envelope gave an error other than not found or damaged");
        Require(scratch.names() == std::set<std::string>{"envelope.bin"}, "stray file");
        return 0;
    }
    const std::uint8_t version = envelope->version();
    Require(version == sealed::FirstVersion || version == sealed::Version, "unknown version read");
    Require(SealedNameProblem(envelope->secretName()).empty(), "an unsafe sealed name came out");
    Require(sealed::EnvelopeSize(envelope->secretSize(), version) == bytes.size(),
            "the announced size does not fit the envelope");

    OperationContext verifying(context);
    const bool verified = envelope->verify(source, verifying).has_value();
    const auto secret = Decrypt(*envelope, source, scratch.file("secret.bin"), context);
    Require(verified == secret.has_value(), "verify and decrypt disagree");
    if (!secret) {
        return 0;
    }
    Require(secret->size() == envelope->secretSize(), "decrypted size differs from the announced");

    // Sealed anew in the current format, it must hold the same secret under its name.
    const std::string resealedPath = scratch.file("resealed.bin");
    {
        OperationContext operation(context);
        PosixFile output = Writing(resealedPath);
        Require(test::ResealEnvelope(*envelope, source, NewPassword, LowestSealingLimits, output,
                                     operation)
                    .has_value(),
                "an envelope that verified could not be sealed anew");
        Require(output.close().has_value(), "cannot close a scratch file");
    }
    const std::uint64_t resealedSize = fuzz::ReadWholeFile(resealedPath).size();
    Require(resealedSize == sealed::EnvelopeSize(secret->size()), "sealed anew to another length");
    const PosixFile resealedSource = Reading(resealedPath);
    auto resealed = UnlockedEnvelope::Unlock(resealedSource, 0, resealedSize, NewPassword);
    Require(resealed.has_value(), "the envelope sealed anew does not open");
    Require(resealed->version() == sealed::Version, "sealed anew in an old format");
    Require(resealed->secretName() == envelope->secretName(), "sealing anew changed the name");
    Require(Decrypt(*resealed, resealedSource, scratch.file("again.bin"), context) == secret,
            "sealing anew changed the secret");
    Require(scratch.names() ==
                std::set<std::string>{"envelope.bin", "secret.bin", "resealed.bin", "again.bin"},
            "stray file");
    return 0;
}
