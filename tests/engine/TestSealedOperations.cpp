// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/HiddenCarrier.h"
#include "engine/HideHeader.h"
#include "engine/Operations.h"
#include "engine/PasswordScramble.h"
#include "engine/SealedBlock.h"
#include "engine/SealedEnvelopeLayout.h"

#include <atomic>
#include <filesystem>
#include <functional>

namespace zorvane::test {
namespace {

using namespace sealed;

constexpr std::string_view Password = "correct horse battery";
constexpr std::string_view SecretName = "quarterly-report-7f3a.txt";

class SealedOperationsTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(5000, 50);
    // Three full chunks and a part: the middle and the last chunk differ.
    const std::string secretBytes = PatternBytes(3 * ChunkSize + 4321, 51);
    const std::string key = PasswordScramble(Password);

    [[nodiscard]] EngineContext sealingContext() const
    {
        EngineContext fast = context();
        fast.sealingLimits = LowestSealingLimits;
        return fast;
    }

    std::string sealedCarrier(std::string_view secretName = SecretName)
    {
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write(secretName, secretBytes);
        const auto hidden = HideSealedSecret(secret, carrier, carrier, key, sealingContext());
        EXPECT_TRUE(hidden) << hidden.error().message();
        std::filesystem::remove(secret);
        return carrier;
    }

    // Rewrites the envelope of a sealed carrier through `edit`, with an outer header
    // that matches its new length, as someone who knows the format could.
    void editEnvelope(const std::string& carrier, const std::function<void(std::string&)>& edit)
    {
        const std::string bytes = ReadWholeFile(carrier);
        const std::size_t blockStart = carrierBytes.size();
        std::string envelope = XorReference(
            bytes.substr(blockStart, bytes.size() - blockStart - HideHeaderSize), SealedBlockKey());
        edit(envelope);
        const auto header = BuildHideHeader(SealedBlockName, envelope.size());
        ASSERT_TRUE(header);
        WriteWholeFile(carrier,
                       carrierBytes + XorReference(envelope, SealedBlockKey()) +
                           XorReference({header->data(), header->size()}, SealedBlockKey()));
    }

    [[nodiscard]] std::string unhiddenPath() const { return file("!" + std::string(SecretName)); }
};

std::size_t ChunkAt(std::size_t index)
{
    return HeaderSize + index * (ChunkSize + ChunkOverhead);
}

TEST_F(SealedOperationsTest, UnhidesWhatWasSealed)
{
    // Names longer than the 50 bytes an ordinary header has room for, up to the
    // longest that "!" and the name still fit in a file name.
    const std::string longName = std::string(120, 'n') + ".txt";
    const std::string longestName = std::string(LongestSealedName - 4, 'n') + ".txt";
    for (const std::string& name : {std::string(SecretName), longName, longestName}) {
        SCOPED_TRACE(name);
        const std::string carrier = sealedCarrier(name);
        const std::string target = ReadWholeFile(carrier);
        EXPECT_EQ(target.size(), carrierBytes.size() + EnvelopeSize(secretBytes.size()) + 90);
        EXPECT_EQ(target.substr(0, carrierBytes.size()), carrierBytes);

        const auto header = ReadHideHeader(carrier, key, sealingContext());
        ASSERT_TRUE(header) << header.error().message();
        EXPECT_EQ(header->secretName, name);
        EXPECT_EQ(header->secretSize, secretBytes.size());
        EXPECT_TRUE(header->sealed);

        const auto unhidden = UnhideBesideCarrier(carrier, key, sealingContext());
        ASSERT_TRUE(unhidden) << unhidden.error().message();
        EXPECT_EQ(*unhidden, file("!" + name));
        EXPECT_EQ(ReadWholeFile(*unhidden), secretBytes);
        EXPECT_EQ(ReadWholeFile(carrier), target);
        std::filesystem::remove(*unhidden);
    }
}

TEST_F(SealedOperationsTest, WrongPasswordFindsNothingAndWritesNothing)
{
    const std::string carrier = sealedCarrier();
    const std::string before = ReadWholeFile(carrier);
    for (const std::string_view password : {"correct horse batter", "wrong", "x"}) {
        SCOPED_TRACE(password);
        const auto opened = HiddenCarrier::Open(carrier, PasswordScramble(password), context());
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().kind, ErrorKind::NotFound);
        EXPECT_EQ(opened.error().path, carrier);
    }
    EXPECT_EQ(ReadWholeFile(carrier), before);
}

struct Tampering
{
    const char* name;
    std::function<void(std::string& envelope)> change;
};

void FlipByteAt(std::string& bytes, std::size_t offset)
{
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x20);
}

TEST_F(SealedOperationsTest, RefusesEveryTamperingAndWritesNothing)
{
    const Tampering tamperings[] = {
        {"magic", [](std::string& e) { FlipByteAt(e, 0); }},
        {"salt", [](std::string& e) { FlipByteAt(e, SaltOffset + 9); }},
        {"wrapped key", [](std::string& e) { FlipByteAt(e, WrappedKeyOffset); }},
        {"stream header", [](std::string& e) { FlipByteAt(e, StreamHeaderOffset + 23); }},
        {"middle chunk", [](std::string& e) { FlipByteAt(e, ChunkAt(2) + 7); }},
        {"last chunk", [](std::string& e) { FlipByteAt(e, e.size() - 20); }},
        {"last chunk cut off", [](std::string& e) { e.resize(ChunkAt(3)); }},
        {"two chunks swapped",
         [](std::string& e) {
             const std::size_t length = ChunkSize + ChunkOverhead;
             const std::string second = e.substr(ChunkAt(1), length);
             e.replace(ChunkAt(1), length, e.substr(ChunkAt(2), length));
             e.replace(ChunkAt(2), length, second);
         }},
    };
    for (const auto& tampering : tamperings) {
        SCOPED_TRACE(tampering.name);
        const std::string carrier = sealedCarrier();
        editEnvelope(carrier, tampering.change);
        const std::string before = ReadWholeFile(carrier);

        auto opened = HiddenCarrier::Open(carrier, key, sealingContext());
        if (opened) {
            const auto unhidden = opened->extract(sealingContext());
            ASSERT_FALSE(unhidden);
            EXPECT_EQ(unhidden.error().kind, ErrorKind::Damaged);
        } else {
            EXPECT_NE(opened.error().kind, ErrorKind::Io) << opened.error().message();
        }
        EXPECT_FALSE(Exists(unhiddenPath()));
        EXPECT_EQ(ReadWholeFile(carrier), before);
    }
    // A byte of the outer header: the block is no longer found at all.
    const std::string carrier = sealedCarrier();
    std::string bytes = ReadWholeFile(carrier);
    FlipByteAt(bytes, bytes.size() - 80);
    WriteWholeFile(carrier, bytes);
    EXPECT_FALSE(HiddenCarrier::Open(carrier, key, sealingContext()));
}

TEST_F(SealedOperationsTest, NewPasswordSealsAnewAndNeverLowersTheLimits)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secret = write(SecretName, secretBytes);
    EngineContext stronger = sealingContext();
    stronger.sealingLimits = {2, LowestSealingLimits.memLimit};
    ASSERT_TRUE(HideSealedSecret(secret, carrier, carrier, key, stronger));
    const std::string before = ReadWholeFile(carrier);

    // The defaults ask for more memory, the file for more passes: it gets both.
    EngineContext defaults = sealingContext();
    defaults.sealingLimits = {1, 2 * LowestSealingLimits.memLimit};
    const std::string newPassword(200, 'q');
    auto opened = HiddenCarrier::Open(carrier, key, defaults);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->rekey(PasswordScramble(newPassword), defaults));

    const std::string after = ReadWholeFile(carrier);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, carrierBytes.size()), carrierBytes);
    const std::size_t streamStart = carrierBytes.size() + StreamHeaderOffset;
    const std::size_t outerHeader = after.size() - HideHeaderSize;
    EXPECT_NE(after.substr(streamStart, 32), before.substr(streamStart, 32));
    EXPECT_NE(after.substr(streamStart + ChunkSize, 32),
              before.substr(streamStart + ChunkSize, 32));
    EXPECT_EQ(after.substr(outerHeader), before.substr(outerHeader));

    const auto withOld = HiddenCarrier::Open(carrier, key, defaults);
    ASSERT_FALSE(withOld);
    EXPECT_EQ(withOld.error().kind, ErrorKind::NotFound);
    auto withNew = HiddenCarrier::Open(carrier, PasswordScramble(newPassword), defaults);
    ASSERT_TRUE(withNew);
    ASSERT_TRUE(withNew->sealingLimits());
    EXPECT_EQ(withNew->sealingLimits()->opsLimit, 2U);
    EXPECT_EQ(withNew->sealingLimits()->memLimit, 2 * LowestSealingLimits.memLimit);
    ASSERT_TRUE(withNew->extract(defaults));
    EXPECT_EQ(ReadWholeFile(unhiddenPath()), secretBytes);
    std::filesystem::remove(unhiddenPath());
}

// Every chunk is authenticated before a sealed block is reported intact or sealed anew;
// only clean goes on with a damaged block, once the password is proven.
TEST_F(SealedOperationsTest, DamagedChunksAreFoundBeforeAnythingIsWritten)
{
    const Tampering tamperings[] = {
        {"first chunk", [](std::string& e) { FlipByteAt(e, ChunkAt(0) + 7); }},
        {"middle chunk", [](std::string& e) { FlipByteAt(e, ChunkAt(2) + 7); }},
        {"last chunk", [](std::string& e) { FlipByteAt(e, e.size() - 20); }},
    };
    const auto openForClean = HiddenCarrier::DamagedSealedBlock::OpenForClean;
    for (const auto& tampering : tamperings) {
        SCOPED_TRACE(tampering.name);
        const std::string carrier = sealedCarrier();
        editEnvelope(carrier, tampering.change);
        const std::string before = ReadWholeFile(carrier);

        // Opened as info and passwd open it: only the first chunk is read so far.
        if (auto opened = HiddenCarrier::Open(carrier, key, sealingContext())) {
            const auto verified = opened->verifyIntegrity(sealingContext());
            ASSERT_FALSE(verified);
            EXPECT_EQ(verified.error().kind, ErrorKind::Damaged);
            EXPECT_EQ(verified.error().path, carrier);
            const auto rekeyed =
                opened->rekey(PasswordScramble("a new password"), sealingContext());
            ASSERT_FALSE(rekeyed);
            EXPECT_EQ(rekeyed.error().kind, ErrorKind::Damaged);
        } else {
            EXPECT_EQ(opened.error().kind, ErrorKind::Damaged);
        }
        EXPECT_EQ(ReadWholeFile(carrier), before);

        const auto wrongForClean = HiddenCarrier::Open(carrier, PasswordScramble("a guess"),
                                                       sealingContext(), openForClean);
        ASSERT_FALSE(wrongForClean);
        EXPECT_EQ(wrongForClean.error().kind, ErrorKind::NotFound);
        auto forClean = HiddenCarrier::Open(carrier, key, sealingContext(), openForClean);
        ASSERT_TRUE(forClean) << forClean.error().message();
        EXPECT_FALSE(forClean->verifyIntegrity(sealingContext()));
        ASSERT_TRUE(forClean->clean(sealingContext()));
        EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
    }
}

// A file that the first sealed format wrote (tests/engine/fixtures/README.md) still
// unhides, and a new password turns it into the current format.
TEST_F(SealedOperationsTest, FirstFormatStillOpensAndIsSealedAnewInTheCurrentOne)
{
    constexpr std::string_view OldPassword = "first format passphrase";
    constexpr std::string_view OldSecret = "A secret sealed by the first format.\n";
    constexpr std::size_t OldCarrierSize = 240;
    const std::string carrier =
        write("old.bin", ReadWholeFile(std::string(ZORVANE_TEST_FIXTURES) + "/sealed-v1.bin"));
    const auto versionOf = [&](const std::string& bytes) {
        return static_cast<int>(static_cast<std::uint8_t>(XorReference(
            bytes.substr(OldCarrierSize, HeaderSize), SealedBlockKey())[VersionOffset]));
    };
    ASSERT_EQ(versionOf(ReadWholeFile(carrier)), FirstVersion);

    auto opened = HiddenCarrier::Open(carrier, PasswordScramble(OldPassword), sealingContext());
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(opened->header().secretName, "notes.txt");
    EXPECT_EQ(opened->header().secretSize, OldSecret.size());
    ASSERT_TRUE(opened->verifyIntegrity(sealingContext()));
    const auto unhidden = opened->extract(sealingContext());
    ASSERT_TRUE(unhidden);
    EXPECT_EQ(ReadWholeFile(*unhidden), OldSecret);
    std::filesystem::remove(*unhidden);
    ASSERT_TRUE(opened->rekey(PasswordScramble(Password), sealingContext()));

    const std::string resealed = ReadWholeFile(carrier);
    EXPECT_EQ(versionOf(resealed), Version);
    EXPECT_EQ(resealed.size(), OldCarrierSize + EnvelopeSize(OldSecret.size()) + HideHeaderSize);
    EXPECT_FALSE(HiddenCarrier::Open(carrier, PasswordScramble(OldPassword), sealingContext()));
    auto reopened = HiddenCarrier::Open(carrier, key, sealingContext());
    ASSERT_TRUE(reopened);
    const auto again = reopened->extract(sealingContext());
    ASSERT_TRUE(again);
    EXPECT_EQ(ReadWholeFile(*again), OldSecret);
    std::filesystem::remove(*again);
}

TEST_F(SealedOperationsTest, CleanNeedsThePasswordAndGivesTheCarrierBack)
{
    const std::string carrier = sealedCarrier();
    const std::string before = ReadWholeFile(carrier);
    const auto header = ReadHideHeader(carrier, key, sealingContext());
    ASSERT_TRUE(header);

    const auto wrong = CleanHiddenBlock(carrier, PasswordScramble("a guess"), sealingContext());
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().kind, ErrorKind::NotFound);
    EXPECT_EQ(ReadWholeFile(carrier), before);

    ASSERT_TRUE(CleanHiddenBlock(carrier, key, sealingContext()));
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

TEST_F(SealedOperationsTest, OrdinaryBlockOnTopIsReadFirstAndCleanedOffAgain)
{
    const std::string carrier = sealedCarrier();
    const std::string sealedFile = ReadWholeFile(carrier);
    const std::string note = write("note.txt", "an ordinary secret");
    HideOrFail(note, carrier, carrier, "ordinary", context());

    const auto sealedGuess = HiddenCarrier::Open(carrier, key, sealingContext());
    ASSERT_FALSE(sealedGuess);
    EXPECT_EQ(sealedGuess.error().kind, ErrorKind::NotFound);
    const auto ordinary = ReadHideHeader(carrier, PasswordScramble("ordinary"), context());
    ASSERT_TRUE(ordinary);
    EXPECT_FALSE(ordinary->sealed);
    ASSERT_TRUE(CleanHiddenBlock(carrier, PasswordScramble("ordinary"), context()));
    EXPECT_EQ(ReadWholeFile(carrier), sealedFile);
}

TEST_F(SealedOperationsTest, NothingInTheFileGivesTheSecretAway)
{
    const std::string carrier = sealedCarrier();
    const std::string stored = ReadWholeFile(carrier);
    const std::string block = stored.substr(carrierBytes.size());
    // The file as stored, and its hidden block with the public outer layer taken off.
    const std::string views[] = {stored, XorReference(block, SealedBlockKey())};
    const std::string scramble = PasswordScramble(Password);
    const std::string needles[] = {
        std::string(SecretName),
        "quarterly",
        secretBytes.substr(100000, 32),
        std::string(Password),
        scramble,
        XorReference(std::string(64, '\0'), scramble).substr(0, 16), // the key as XOR shows it
    };
    for (const std::string& view : views) {
        for (const std::string& needle : needles) {
            EXPECT_EQ(view.find(needle), std::string::npos) << testing::PrintToString(needle);
        }
    }
    // What does show: a sealed block of this many bytes.
    const auto outer = ParseHideHeader(
        [&] {
            HideHeaderBytes header{};
            const std::string plain =
                XorReference(stored.substr(stored.size() - HideHeaderSize), SealedBlockKey());
            std::ranges::copy(plain, header.begin());
            return header;
        }(),
        stored.size());
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->secretName, SealedBlockName);
    EXPECT_EQ(outer->secretSize, EnvelopeSize(secretBytes.size()));
}

TEST_F(SealedOperationsTest, FailedWriteLeavesTheTargetAsItWas)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secret = write(SecretName, secretBytes);
    const std::string target = write("target.bmp", "the old target");
    EngineContext failing = sealingContext();
    failing.failWritesAfterBytes = carrierBytes.size() + ChunkSize;

    const auto hidden = HideSealedSecret(secret, carrier, target, key, failing);
    ASSERT_FALSE(hidden);
    EXPECT_EQ(hidden.error().kind, ErrorKind::Io);
    EXPECT_EQ(ReadWholeFile(target), "the old target");
}

// A stop asked for during the stream ends the operation at the next block: the password
// hashing that runs beside the stream is waited for, and nothing is written.
TEST_F(SealedOperationsTest, StopDuringTheStreamLeavesTheTargetAsItWas)
{
    const std::string carrier = sealedCarrier();
    const std::string sealedBytes = ReadWholeFile(carrier);
    const std::string secret = write("big.bin", PatternBytes(3 * 1024 * 1024 + 7, 52));
    const std::string target = write("target.bmp", "the old target");
    std::atomic<bool> stop = false;
    EngineContext stopping = sealingContext();
    stopping.stopRequested = &stop;
    stopping.onBlock = [&stop] { stop = true; };

    const auto hidden = HideSealedSecret(secret, carrier, target, key, stopping);
    ASSERT_FALSE(hidden);
    EXPECT_EQ(hidden.error().kind, ErrorKind::Stopped);
    EXPECT_EQ(ReadWholeFile(target), "the old target");

    stop = false;
    const auto rekeyed =
        ChangeCarrierPassword(carrier, key, PasswordScramble("another horse battery"), stopping);
    ASSERT_FALSE(rekeyed);
    EXPECT_EQ(rekeyed.error().kind, ErrorKind::Stopped);
    EXPECT_EQ(ReadWholeFile(carrier), sealedBytes);
}

TEST_F(SealedOperationsTest, RefusesNamesThatCannotBeSealed)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    for (const std::string_view name : {"a*b", "back\\slash"}) {
        const std::string secret = write(name, "secret bytes here");
        EXPECT_EQ(CheckSecretForSealing(secret).error().kind, ErrorKind::Refused);
        const auto hidden = HideSealedSecret(secret, carrier, file("out.bmp"), key, context());
        ASSERT_FALSE(hidden);
        EXPECT_EQ(hidden.error().kind, ErrorKind::Refused);
        EXPECT_FALSE(Exists(file("out.bmp")));
    }
}

} // namespace
} // namespace zorvane::test
