// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/format/SealedEnvelope.h"
#include "tests/support/SealedEnvelopeWriter.h"

#include <set>
#include <sodium.h>

namespace zorvane::test {
namespace {

using namespace sealed;

struct Opened
{
    std::string name;
    std::string content;
};

// What opening an envelope gives; `unlocked` tells whether it failed only while the
// chunks were streamed.
struct OpenOutcome
{
    Result<Opened> opened;
    bool unlocked = false;
};

class SealedEnvelopeTest : public EngineTest
{
protected:
    std::string seal(std::string_view secretBytes, std::string_view name, std::string_view password,
                     const BlockTransform& outer = {})
    {
        const std::string secretPath = write("secret", secretBytes);
        auto secret = PosixFile::OpenForReading(secretPath, PosixFile::Links::Refuse);
        auto output = PosixFile::OpenOrCreateForWriting(file("envelope"));
        EXPECT_TRUE(secret && output);
        OperationContext operation(m_context);
        const auto sealedSecret = SealSecret(*secret, secretBytes.size(), name, password,
                                             LowestSealingLimits, *output, operation, outer);
        EXPECT_TRUE(sealedSecret) << sealedSecret.error().message();
        EXPECT_TRUE(output->close());
        return ReadWholeFile(file("envelope"));
    }

    OpenOutcome open(std::string_view envelopeBytes, std::string_view password,
                     const BlockTransform& outer = {})
    {
        // Some carrier bytes before the envelope, as in a real file.
        const std::string sourcePath = write("source", "carrier" + std::string(envelopeBytes));
        auto source = PosixFile::OpenForReading(sourcePath, PosixFile::Links::Refuse);
        EXPECT_TRUE(source);
        auto envelope = UnlockedEnvelope::Unlock(*source, 7, envelopeBytes.size(), password, outer);
        if (!envelope) {
            return {std::unexpected(envelope.error())};
        }
        auto output = PosixFile::OpenOrCreateForWriting(file("opened"));
        EXPECT_TRUE(output);
        OperationContext operation(m_context);
        if (auto written = envelope->writeSecret(*source, *output, operation); !written) {
            return {std::unexpected(written.error()), true};
        }
        EXPECT_EQ(envelope->secretSize(), ReadWholeFile(file("opened")).size());
        return {Opened{envelope->secretName(), ReadWholeFile(file("opened"))}, true};
    }

    EngineContext m_context = context();
};

TEST_F(SealedEnvelopeTest, RoundTripsEverySizeAroundChunkEnds)
{
    // The stream carries 264 bytes of name and size before the secret.
    const std::uint64_t secretSizes[] = {
        0,
        13,
        ChunkSize - MetadataSize,          // one full chunk, then an empty final one
        ChunkSize - MetadataSize + 1,      // past the smallest padded size
        3 * ChunkSize - MetadataSize,      // three full chunks
        16 * ChunkSize - MetadataSize + 1, // into the second block of sixteen chunks
    };
    for (const std::uint64_t size : secretSizes) {
        SCOPED_TRACE(size);
        const std::string secret = PatternBytes(size, 7);
        const std::string envelope = seal(secret, "plan.doc", "correct horse");
        EXPECT_EQ(envelope.size(), EnvelopeSize(size));
        EXPECT_EQ(envelope.substr(0, Magic.size()), Magic);

        const auto outcome = open(envelope, "correct horse");
        ASSERT_TRUE(outcome.opened) << outcome.opened.error().message();
        EXPECT_EQ(outcome.opened->name, "plan.doc");
        EXPECT_EQ(outcome.opened->content, secret);
    }
}

// The envelope's length is all that shows of the secret's size: the same for every
// secret of up to about 64 KiB, then in buckets that are at most 1/32 wider than the
// size (only the highest bits of the stream's length remain).
TEST(SealedEnvelopeLengthTest, SizesFallIntoBuckets)
{
    constexpr std::uint64_t Floor = ChunkSize - MetadataSize; // the largest unpadded fit
    const struct
    {
        const char* name;
        std::uint64_t secretSize;
        std::uint64_t envelopeSize;
    } cases[] = {
        {"empty", 0, 65707},
        {"1 KiB, in the first bucket", 1024, 65707},
        {"fills the first bucket", Floor, 65707},
        {"one byte over the first bucket", Floor + 1, 67755},
        {"fills the second bucket", Floor + 2048, 67755},
        {"one byte over the second bucket", Floor + 2049, 69803},
        {"100 KiB", 100 * 1024, 104619},
        {"1 MiB of stream exactly", 1024 * 1024 - MetadataSize, 1049002},
        {"one byte more", 1024 * 1024 - MetadataSize + 1, 1081770},
        {"10 MiB", 10 * 1024 * 1024, 10750846},
    };
    for (const auto& [name, secretSize, envelopeSize] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(EnvelopeSize(secretSize), envelopeSize);
        EXPECT_EQ(EnvelopeSize(secretSize, FirstVersion),
                  HeaderSize + MetadataSize + secretSize +
                      ChunkCount(MetadataSize + secretSize) * ChunkOverhead);
    }
    // Above the floor the padding never costs more than 12 %, whatever the size.
    for (std::uint64_t plain = MinPaddedPlainSize + 1; plain < (std::uint64_t{1} << 40);
         plain = plain * 3 / 2 + 977) {
        SCOPED_TRACE(plain);
        EXPECT_GE(PaddedPlainSize(plain), plain);
        EXPECT_LE(PaddedPlainSize(plain) - plain, plain * 12 / 100);
        EXPECT_EQ(PaddedPlainSize(PaddedPlainSize(plain)), PaddedPlainSize(plain));
    }
}

TEST_F(SealedEnvelopeTest, OuterTransformIsAppliedAtEnvelopePositions)
{
    const std::string secret = PatternBytes(ChunkSize + 5000, 8);
    const auto outer = [](std::span<char> block, std::uint64_t position) {
        RepeatingKeyXor("public").apply(block, position);
    };
    const std::string stored = seal(secret, "a b.txt", "pass phrase", outer);
    const std::string envelope = XorReference(stored, "public");
    EXPECT_EQ(envelope.substr(0, Magic.size()), Magic);

    const auto throughTransform = open(stored, "pass phrase", outer);
    ASSERT_TRUE(throughTransform.opened);
    EXPECT_EQ(throughTransform.opened->content, secret);
    const auto plain = open(envelope, "pass phrase");
    ASSERT_TRUE(plain.opened);
    EXPECT_EQ(plain.opened->name, "a b.txt");
}

TEST_F(SealedEnvelopeTest, WrongPasswordIsNotFound)
{
    const std::string envelope = seal(PatternBytes(100, 9), "plan.doc", "correct horse");
    for (const std::string_view password :
         {"correct hors", "correct horse ", "Correct horse", ""}) {
        SCOPED_TRACE(password);
        const auto outcome = open(envelope, password);
        ASSERT_FALSE(outcome.opened);
        EXPECT_EQ(outcome.opened.error().kind, ErrorKind::NotFound);
        EXPECT_FALSE(outcome.unlocked);
    }
}

struct Tampering
{
    const char* name;
    std::function<void(std::string&)> change;
    ErrorKind kind;
};

void FlipByteAt(std::string& bytes, std::size_t offset)
{
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x01);
}

TEST_F(SealedEnvelopeTest, RefusesEveryTampering)
{
    // Four chunks: three full ones and a final one of 1000 bytes.
    const std::string secret = PatternBytes(3 * ChunkSize - MetadataSize + 1000, 10);
    const std::string envelope = seal(secret, "plan.doc", "correct horse");
    constexpr std::size_t SealedChunk = ChunkSize + ChunkOverhead;
    const auto chunkAt = [](std::size_t index) { return HeaderSize + index * SealedChunk; };

    const Tampering tamperings[] = {
        {"magic", [](std::string& e) { FlipByteAt(e, 2); }, ErrorKind::Damaged},
        {"version", [](std::string& e) { FlipByteAt(e, VersionOffset); }, ErrorKind::Damaged},
        {"ops limit out of range", [](std::string& e) { e[OpsLimitOffset + 7] = '\x7f'; },
         ErrorKind::Damaged},
        {"ops limit zero", [](std::string& e) { e[OpsLimitOffset] = '\0'; }, ErrorKind::Damaged},
        {"memory limit in range", [](std::string& e) { FlipByteAt(e, MemLimitOffset + 1); },
         ErrorKind::NotFound},
        {"salt", [](std::string& e) { FlipByteAt(e, SaltOffset + 3); }, ErrorKind::NotFound},
        {"key nonce", [](std::string& e) { FlipByteAt(e, WrapNonceOffset); }, ErrorKind::NotFound},
        {"wrapped key", [](std::string& e) { FlipByteAt(e, WrappedKeyOffset + 40); },
         ErrorKind::NotFound},
        {"stream header", [](std::string& e) { FlipByteAt(e, StreamHeaderOffset + 5); },
         ErrorKind::NotFound},
        {"first chunk", [&](std::string& e) { FlipByteAt(e, chunkAt(0) + 30); },
         ErrorKind::Damaged},
        {"middle chunk", [&](std::string& e) { FlipByteAt(e, chunkAt(1) + 500); },
         ErrorKind::Damaged},
        {"last chunk", [](std::string& e) { FlipByteAt(e, e.size() - 1); }, ErrorKind::Damaged},
        {"last chunk cut off", [&](std::string& e) { e.resize(chunkAt(3)); }, ErrorKind::Damaged},
        {"middle chunk cut out", [&](std::string& e) { e.erase(chunkAt(1), SealedChunk); },
         ErrorKind::Damaged},
        {"one byte more", [](std::string& e) { e.push_back('\0'); }, ErrorKind::Damaged},
        {"two chunks swapped",
         [&](std::string& e) {
             const std::string first = e.substr(chunkAt(1), SealedChunk);
             e.replace(chunkAt(1), SealedChunk, e.substr(chunkAt(2), SealedChunk));
             e.replace(chunkAt(2), SealedChunk, first);
         },
         ErrorKind::Damaged},
        {"header only", [](std::string& e) { e.resize(HeaderSize); }, ErrorKind::Damaged},
    };
    for (const auto& tampering : tamperings) {
        SCOPED_TRACE(tampering.name);
        std::string changed = envelope;
        tampering.change(changed);
        const auto outcome = open(changed, "correct horse");
        ASSERT_FALSE(outcome.opened);
        EXPECT_EQ(outcome.opened.error().kind, tampering.kind) << outcome.opened.error().message();
        EXPECT_EQ(outcome.opened.error().path, file("source"));
    }
}

// A header that asks for more than a reader allows, or that a newer version wrote, is
// refused before Argon2id runs: had it run, the changed limits would have failed the key
// unwrapping (NotFound) instead, after up to a second per GiB.
TEST_F(SealedEnvelopeTest, RefusesCostlyOrNewerHeadersBeforeDeriving)
{
    const std::string envelope = seal(PatternBytes(100, 12), "plan.doc", "correct horse");
    const auto putLimit = [](std::string& e, std::size_t offset, std::uint64_t value) {
        for (std::size_t i = 0; i < 8; ++i) {
            e[offset + i] = static_cast<char>(value >> (8 * i));
        }
    };
    const struct
    {
        const char* name;
        std::function<void(std::string&)> change;
    } cases[] = {
        {"five passes",
         [&](std::string& e) { putLimit(e, OpsLimitOffset, HighestSealingLimits.opsLimit + 1); }},
        {"memory over 1 GiB",
         [&](std::string& e) {
             putLimit(e, MemLimitOffset, HighestSealingLimits.memLimit + 1024);
         }},
        {"sixteen passes over 1 GiB",
         [&](std::string& e) {
             putLimit(e, OpsLimitOffset, 16);
             putLimit(e, MemLimitOffset, HighestSealingLimits.memLimit);
         }},
        {"version 3", [](std::string& e) { e[VersionOffset] = 3; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        std::string changed = envelope;
        change(changed);
        const auto outcome = open(changed, "correct horse");
        ASSERT_FALSE(outcome.opened);
        EXPECT_EQ(outcome.opened.error().kind, ErrorKind::Damaged);
        EXPECT_NE(outcome.opened.error().reason.find("made by a newer version, or damaged"),
                  std::string::npos)
            << outcome.opened.error().reason;
    }
}

// What passwd does: a new envelope that shares nothing with the old one, so that the old
// password and the old file key, whoever kept them, open nothing of it.
TEST_F(SealedEnvelopeTest, ResealSharesNothingWithTheOldEnvelope)
{
    const std::string secret = PatternBytes(ChunkSize + 77, 11);
    const std::string envelope = seal(secret, "plan.doc", "old password");
    const std::string sourcePath = write("source", envelope);
    auto source = PosixFile::OpenForReading(sourcePath, PosixFile::Links::Refuse);
    ASSERT_TRUE(source);
    auto unlocked = UnlockedEnvelope::Unlock(*source, 0, envelope.size(), "old password");
    ASSERT_TRUE(unlocked);
    auto output = PosixFile::OpenOrCreateForWriting(file("resealed"));
    ASSERT_TRUE(output);
    OperationContext operation(m_context);
    ASSERT_TRUE(ResealEnvelope(*unlocked, *source, "a new and longer password", LowestSealingLimits,
                               *output, operation));
    const std::string resealed = ReadWholeFile(file("resealed"));
    ASSERT_EQ(resealed.size(), envelope.size());

    // Past magic, version and limits, no 16 bytes of the new envelope stand in the old.
    std::set<std::string> oldPieces;
    for (std::size_t at = SaltOffset; at + 16 <= envelope.size(); ++at) {
        oldPieces.insert(envelope.substr(at, 16));
    }
    for (std::size_t at = SaltOffset; at + 16 <= resealed.size(); at += 16) {
        ASSERT_FALSE(oldPieces.contains(resealed.substr(at, 16))) << "at " << at;
    }

    const auto withNew = open(resealed, "a new and longer password");
    ASSERT_TRUE(withNew.opened);
    EXPECT_EQ(withNew.opened->content, secret);
    EXPECT_EQ(withNew.opened->name, "plan.doc");
    const auto withOld = open(resealed, "old password");
    ASSERT_FALSE(withOld.opened);
    EXPECT_EQ(withOld.opened.error().kind, ErrorKind::NotFound);
    // The old header unwraps the old file key, which opens none of the new chunks.
    const auto oldKey =
        open(envelope.substr(0, HeaderSize) + resealed.substr(HeaderSize), "old password");
    ASSERT_FALSE(oldKey.opened);
    EXPECT_EQ(oldKey.opened.error().kind, ErrorKind::Damaged);
}

TEST_F(SealedEnvelopeTest, RefusesWhatCannotBeSealed)
{
    const std::string secretPath = write("secret", "some secret bytes");
    auto secret = PosixFile::OpenForReading(secretPath, PosixFile::Links::Refuse);
    ASSERT_TRUE(secret);
    const std::string longest(LongestSealedName, 'n'); // "!" and the name fit in 255 bytes
    const struct
    {
        std::string name;
        SealingLimits limits;
    } cases[] = {
        {"", LowestSealingLimits},
        {"..", LowestSealingLimits},
        {"a/b", LowestSealingLimits},
        {"tab\there", LowestSealingLimits},
        {longest + "n", LowestSealingLimits},
        {"plan.doc", {0, LowestSealingLimits.memLimit}},
        {"plan.doc", {HighestSealingLimits.opsLimit + 1, LowestSealingLimits.memLimit}},
        {"plan.doc", {1, HighestSealingLimits.memLimit + 1}},
    };
    for (const auto& [name, limits] : cases) {
        SCOPED_TRACE(name);
        auto output = PosixFile::OpenOrCreateForWriting(file("envelope"));
        ASSERT_TRUE(output);
        OperationContext operation(m_context);
        const auto sealedSecret =
            SealSecret(*secret, 17, name, "password", limits, *output, operation);
        ASSERT_FALSE(sealedSecret);
        EXPECT_EQ(sealedSecret.error().kind, ErrorKind::Refused);
        EXPECT_EQ(ReadWholeFile(file("envelope")), "");
    }
    const auto longestName = open(seal("x", longest, "password"), "password");
    ASSERT_TRUE(longestName.opened);
    EXPECT_EQ(longestName.opened->name, longest);
}

// An envelope built by hand from the documented layout, with any name in it: only
// someone who knows the password can write one, and the name must still be checked.
std::string HandMadeEnvelope(std::string_view name, std::string_view secret,
                             std::string_view password)
{
    EXPECT_GE(sodium_init(), 0);
    std::string header(HeaderSize, '\0');
    std::ranges::copy(Magic, header.begin());
    header[VersionOffset] = static_cast<char>(FirstVersion); // no padding to add
    header[OpsLimitOffset] = static_cast<char>(LowestSealingLimits.opsLimit);
    header[MemLimitOffset + 1] = static_cast<char>(LowestSealingLimits.memLimit >> 8);
    randombytes_buf(header.data() + SaltOffset, SaltSize + WrapNonceSize);
    const auto bytes = [](std::string& text) {
        return reinterpret_cast<unsigned char*>(text.data());
    };

    unsigned char fileKey[FileKeySize];
    crypto_secretstream_xchacha20poly1305_keygen(fileKey);
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, bytes(header) + StreamHeaderOffset,
                                                    fileKey);
    unsigned char wrappingKey[32];
    EXPECT_EQ(crypto_pwhash(wrappingKey, 32, password.data(), password.size(),
                            bytes(header) + SaltOffset, LowestSealingLimits.opsLimit,
                            LowestSealingLimits.memLimit, crypto_pwhash_ALG_ARGON2ID13),
              0);
    std::string wrapData =
        header.substr(0, WrappedKeyOffset) + header.substr(StreamHeaderOffset, StreamHeaderSize);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        bytes(header) + WrappedKeyOffset, nullptr, fileKey, FileKeySize, bytes(wrapData),
        wrapData.size(), nullptr, bytes(header) + WrapNonceOffset, wrappingKey);

    std::string plain(MetadataSize, '\0');
    plain[0] = static_cast<char>(secret.size());
    plain[8] = static_cast<char>(name.size());
    plain.replace(9, name.size(), name);
    plain += secret;
    EXPECT_LT(plain.size(), ChunkSize);
    std::string chunkData =
        header.substr(0, OpsLimitOffset) + header.substr(StreamHeaderOffset, StreamHeaderSize);
    std::string chunk(plain.size() + ChunkOverhead, '\0');
    crypto_secretstream_xchacha20poly1305_push(&state, bytes(chunk), nullptr, bytes(plain),
                                               plain.size(), bytes(chunkData), chunkData.size(),
                                               crypto_secretstream_xchacha20poly1305_TAG_FINAL);
    return header + chunk;
}

TEST_F(SealedEnvelopeTest, HandMadeEnvelopeOpensOnlyWithAWritableName)
{
    const auto good = open(HandMadeEnvelope("plan.doc", "hand made", "a password"), "a password");
    ASSERT_TRUE(good.opened) << good.opened.error().message();
    EXPECT_EQ(good.opened->name, "plan.doc");
    EXPECT_EQ(good.opened->content, "hand made");
    // The writers of version 1 took names of 255 bytes, which fill the name's room.
    const std::string longest(NameRoom, 'n');
    const auto longestName =
        open(HandMadeEnvelope(longest, "hand made", "a password"), "a password");
    ASSERT_TRUE(longestName.opened) << longestName.opened.error().message();
    EXPECT_EQ(longestName.opened->name, longest);

    for (const std::string_view name : {"", ".", "..", "../plan.doc", "a\\b", "new\nline"}) {
        SCOPED_TRACE(name);
        const auto outcome = open(HandMadeEnvelope(name, "hand made", "a password"), "a password");
        ASSERT_FALSE(outcome.opened);
        EXPECT_EQ(outcome.opened.error().kind, ErrorKind::Damaged);
        EXPECT_FALSE(outcome.unlocked);
    }
}

} // namespace
} // namespace zorvane::test
