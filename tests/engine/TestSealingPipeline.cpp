// SPDX-License-Identifier: MIT
// Sealing moves the stream in blocks of sixteen chunks through a ring of buffers on
// two threads. These tests hold it to a plain chunk-by-chunk loop written from the
// envelope's layout alone: with the random source made repeatable, both must give the
// same bytes, for sizes around the ends of chunks and blocks.

#include "EngineTest.h"
#include "engine/format/SealedEnvelope.h"
#include "tests/support/SealedEnvelopeWriter.h"

#include <algorithm>
#include <sodium.h>

namespace zorvane::test {
namespace {

using namespace sealed;

// A repeatable stand-in for libsodium's random source (splitmix64), installed before
// libsodium starts; reset() starts the same sequence again.
class RepeatableRandom
{
public:
    static void reset() { s_state = 0x5eed5eed5eed5eedULL; }

    static randombytes_implementation& implementation()
    {
        static randombytes_implementation source = {
            [] { return "repeatable test source"; },
            [] { return static_cast<std::uint32_t>(next()); },
            [] {},
            [](std::uint32_t upper) {
                return upper < 2 ? 0U : static_cast<std::uint32_t>(next() % upper);
            },
            [](void* buffer, std::size_t size) {
                auto* bytes = static_cast<unsigned char*>(buffer);
                for (std::size_t i = 0; i < size; ++i) {
                    bytes[i] = static_cast<unsigned char>(next());
                }
            },
            [] { return 0; },
        };
        return source;
    }

private:
    static std::uint64_t next()
    {
        std::uint64_t z = (s_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    static inline std::uint64_t s_state = 0;
};

unsigned char* Bytes(std::string& text)
{
    return reinterpret_cast<unsigned char*>(text.data());
}

// The envelope written chunk by chunk, drawing on the random source in the order the
// engine does: file key, stream header, salt, key nonce.
std::string PlainLoopEnvelope(std::string_view secret, std::string_view name,
                              std::string_view password, const SealingLimits& limits)
{
    std::string header(HeaderSize, '\0');
    std::ranges::copy(Magic, header.begin());
    header[VersionOffset] = static_cast<char>(Version);
    for (std::size_t i = 0; i < 8; ++i) {
        header[OpsLimitOffset + i] = static_cast<char>(limits.opsLimit >> (8 * i));
        header[MemLimitOffset + i] = static_cast<char>(limits.memLimit >> (8 * i));
    }
    unsigned char fileKey[FileKeySize];
    crypto_secretstream_xchacha20poly1305_keygen(fileKey);
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, Bytes(header) + StreamHeaderOffset,
                                                    fileKey);
    randombytes_buf(Bytes(header) + SaltOffset, SaltSize);
    randombytes_buf(Bytes(header) + WrapNonceOffset, WrapNonceSize);
    unsigned char wrappingKey[32];
    EXPECT_EQ(crypto_pwhash(wrappingKey, sizeof wrappingKey, password.data(), password.size(),
                            Bytes(header) + SaltOffset, limits.opsLimit, limits.memLimit,
                            crypto_pwhash_ALG_ARGON2ID13),
              0);
    std::string wrapData =
        header.substr(0, WrappedKeyOffset) + header.substr(StreamHeaderOffset, StreamHeaderSize);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        Bytes(header) + WrappedKeyOffset, nullptr, fileKey, FileKeySize, Bytes(wrapData),
        wrapData.size(), nullptr, Bytes(header) + WrapNonceOffset, wrappingKey);

    std::string plain(MetadataSize, '\0');
    for (std::size_t i = 0; i < 8; ++i) {
        plain[i] = static_cast<char>(static_cast<std::uint64_t>(secret.size()) >> (8 * i));
    }
    plain[8] = static_cast<char>(name.size());
    plain.replace(9, name.size(), name);
    plain += secret;
    plain.resize(PaddedPlainSize(plain.size()), '\0');

    std::string firstData =
        header.substr(0, OpsLimitOffset) + header.substr(StreamHeaderOffset, StreamHeaderSize);
    std::string envelope = header;
    const std::size_t chunks = plain.size() / ChunkSize + 1;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        const bool last = chunk + 1 == chunks;
        std::string piece = plain.substr(chunk * ChunkSize, last ? std::string::npos : ChunkSize);
        std::string sealedPiece(piece.size() + ChunkOverhead, '\0');
        crypto_secretstream_xchacha20poly1305_push(
            &state, Bytes(sealedPiece), nullptr, Bytes(piece), piece.size(),
            chunk == 0 ? Bytes(firstData) : nullptr, chunk == 0 ? firstData.size() : 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                 : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        envelope += sealedPiece;
    }
    return envelope;
}

class SealingPipelineTest : public EngineTest
{
protected:
    // Seals behind `carrierPart`, which is written to the output first.
    std::string sealThroughEngine(const std::string& secretPath, std::uint64_t size,
                                  std::string_view carrierPart = {})
    {
        auto secret = PosixFile::OpenForReading(secretPath, PosixFile::Links::Refuse);
        auto output = PosixFile::OpenOrCreateForWriting(file("envelope"));
        EXPECT_TRUE(secret && output);
        OperationContext operation(m_context);
        EXPECT_TRUE(output->write(carrierPart));
        const auto sealedSecret = SealSecret(*secret, size, "plan.doc", "correct horse",
                                             LowestSealingLimits, *output, operation);
        EXPECT_TRUE(sealedSecret) << sealedSecret.error().message();
        EXPECT_TRUE(output->close());
        return ReadWholeFile(file("envelope"));
    }

    std::string unsealThroughEngine(const std::string& envelopePath)
    {
        auto source = PosixFile::OpenForReading(envelopePath, PosixFile::Links::Refuse);
        EXPECT_TRUE(source);
        auto envelope =
            UnlockedEnvelope::Unlock(*source, 0, source->size().value_or(0), "correct horse");
        EXPECT_TRUE(envelope) << envelope.error().message();
        if (!envelope) {
            return {};
        }
        auto output = PosixFile::OpenOrCreateForWriting(file("unsealed"));
        EXPECT_TRUE(output);
        OperationContext operation(m_context);
        const auto written = envelope->writeSecret(*source, *output, operation);
        EXPECT_TRUE(written) << written.error().message();
        return ReadWholeFile(file("unsealed"));
    }

    EngineContext m_context = context();
};

TEST_F(SealingPipelineTest, GivesTheBytesOfThePlainLoop)
{
    constexpr std::uint64_t Block = 16 * ChunkSize; // stream plaintext per block
    const struct
    {
        const char* name;
        std::uint64_t secretSize;
    } cases[] = {
        {"empty", 0},
        {"one chunk exactly, then an empty final one", ChunkSize - MetadataSize},
        {"one byte into the second chunk", ChunkSize - MetadataSize + 1},
        {"one block exactly: the second holds the empty final chunk", Block - MetadataSize},
        {"one byte into the second block", Block - MetadataSize + 1},
        {"two blocks and a byte", 2 * Block - MetadataSize + 1},
        {"more blocks than the ring has buffers", 5 * Block + 12345},
    };
    for (const auto& [name, secretSize] : cases) {
        SCOPED_TRACE(name);
        const std::string secret = PatternBytes(secretSize, 21);
        const std::string secretPath = write("secret", secret);
        RepeatableRandom::reset();
        const std::string pipelined = sealThroughEngine(secretPath, secretSize);
        RepeatableRandom::reset();
        const std::string plainLoop =
            PlainLoopEnvelope(secret, "plan.doc", "correct horse", LowestSealingLimits);
        ASSERT_EQ(pipelined.size(), plainLoop.size());
        ASSERT_EQ(pipelined.size(), EnvelopeSize(secretSize));
        const auto difference = std::ranges::mismatch(pipelined, plainLoop);
        EXPECT_EQ(difference.in1, pipelined.end())
            << "first difference at " << difference.in1 - pipelined.begin();

        EXPECT_EQ(unsealThroughEngine(write("plain-loop", plainLoop)), secret);
    }
}

// The header is written last, over a stand-in, once the password hashing that runs
// beside the stream is done: it must land where the envelope starts, after whatever
// the file held before.
TEST_F(SealingPipelineTest, PutsTheHeaderWhereTheEnvelopeStarts)
{
    const std::string secret = PatternBytes(3 * ChunkSize, 5);
    const std::string carrierPart = PatternBytes(4099, 9);
    const std::string secretPath = write("secret", secret);
    RepeatableRandom::reset();
    const std::string sealedFile = sealThroughEngine(secretPath, secret.size(), carrierPart);
    RepeatableRandom::reset();
    EXPECT_EQ(sealedFile, carrierPart + PlainLoopEnvelope(secret, "plan.doc", "correct horse",
                                                          LowestSealingLimits));
}

} // namespace
} // namespace zorvane::test

// The random source must be replaced before libsodium starts.
int main(int argc, char** argv)
{
    randombytes_set_implementation(&zorvane::test::RepeatableRandom::implementation());
    if (sodium_init() < 0) {
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
