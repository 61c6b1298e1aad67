// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/format/HideHeader.h"
#include "engine/format/PasswordScramble.h"
#include "engine/format/SealedBlock.h"
#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedEnvelopeLayout.h"
#include "engine/format/SealedVersion3Layout.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/SealedEnvelopeWriter.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zorvane::test {
namespace {

using namespace sealed::v3;
using sealed::LongestSealedName;

constexpr std::string_view Password = "correct horse battery";
constexpr std::string_view SecretName = "quarterly-report-7f3a.txt";

class SealedOperationsTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(5000, 50);
    // Three full chunks and a part: the middle and the last chunk differ.
    const std::string secretBytes = PatternBytes(3 * ChunkSize + 4321, 51);

    std::string sealedCarrier(std::string_view secretName = SecretName)
    {
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write(secretName, secretBytes);
        const auto hidden =
            HideFormat::Sealed().hideFile(secret, carrier, carrier, Guarded(Password), context());
        EXPECT_TRUE(hidden) << hidden.error().message();
        std::filesystem::remove(secret);
        return carrier;
    }

    // Rewrites the sealed block of a carrier through `edit`, as anyone could.
    void editBlock(const std::string& carrier, const std::function<void(std::string&)>& edit)
    {
        std::string block = ReadWholeFile(carrier).substr(carrierBytes.size());
        edit(block);
        WriteWholeFile(carrier, carrierBytes + block);
    }

    // `name`: `carrier` followed by a version 2 envelope of secretBytes under Password,
    // as Zorvane wrote them before version 3.
    std::string envelopeCarrier(const std::string& name, const std::string& carrier)
    {
        const std::string secret = write(SecretName, secretBytes);
        const std::string envelopePath = file("envelope.bin");
        {
            auto input = PosixFile::OpenForReading(secret, PosixFile::Links::Refuse);
            auto output = PosixFile::OpenOrCreateForWriting(envelopePath);
            EXPECT_TRUE(input && output);
            const EngineContext sealing = context();
            OperationContext operation(sealing);
            EXPECT_TRUE(SealSecret(*input, secretBytes.size(), SecretName, Password,
                                   LowestSealingLimits, *output, operation,
                                   SealedBlockTransform()));
            EXPECT_TRUE(output->close());
        }
        const std::string envelope = ReadWholeFile(envelopePath);
        std::filesystem::remove(envelopePath);
        std::filesystem::remove(secret);
        auto outer = BuildHideHeader(SealedBlockName, envelope.size());
        EXPECT_TRUE(outer);
        return write(name, carrier + envelope +
                               XorReference(std::string_view(outer->data(), outer->size()),
                                            SealedBlockKey()));
    }

    [[nodiscard]] std::string unhiddenPath() const { return file("!" + std::string(SecretName)); }
};

std::size_t ChunkAt(std::size_t index)
{
    return index * SealedChunkSize;
}

// Whether `blockSize` is the length of a block that a writer makes for a secret of
// `secretSize` bytes: its bucket and some random padding.
bool IsBlockSizeOf(std::uint64_t blockSize, std::uint64_t secretSize)
{
    return blockSize >= sealed::v3::BlockSize(secretSize) &&
           blockSize <= sealed::v3::BlockSize(secretSize, RandomPaddingRange(secretSize) - 1);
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
        EXPECT_TRUE(IsBlockSizeOf(target.size() - carrierBytes.size(), secretBytes.size()));
        EXPECT_EQ(target.substr(0, carrierBytes.size()), carrierBytes);

        const auto header = ReadHideHeader(carrier, Password, context());
        ASSERT_TRUE(header) << header.error().message();
        EXPECT_EQ(header->secretName, name);
        EXPECT_EQ(header->secretSize, secretBytes.size());
        EXPECT_TRUE(header->sealed);

        const auto unhidden = UnhideBesideCarrier(carrier, Password, context());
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
        const auto opened = HiddenCarrier::Open(carrier, Guarded(password), context());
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

// A password shorter than any block of a version was ever written under (5 characters
// for versions 1 and 2, 13 for version 3) derives no key for it: the answer comes at
// once, and a wrong ordinary password of 5 to 12 characters never waits.
TEST_F(SealedOperationsTest, OnlyAPasswordABlockCanHaveStartsADerivation)
{
    const std::string plain = write("plain.bmp", PatternBytes(300 * 1024, 55));
    const std::string ordinary = file("ordinary.bmp");
    HideOrFail(write("note.txt", "an ordinary secret"), plain, ordinary, "tulip", context());
    const std::string version3 = sealedCarrier();
    const std::string version2 = envelopeCarrier("v2.bmp", carrierBytes);
    struct Case
    {
        const char* name;
        std::string carrier;
        std::string password;
        int derivations;
        std::optional<ErrorKind> refusal; // none: found
    };
    const Case cases[] = {
        {"ordinary, right", ordinary, "tulip", 0, std::nullopt},
        {"ordinary, wrong, 5", ordinary, "tulpi", 0, ErrorKind::NotFound},
        {"ordinary, wrong, 12", ordinary, "wrongpass123", 0, ErrorKind::NotFound},
        {"ordinary, wrong, 12 of 2 bytes", ordinary,
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 0,
         ErrorKind::NotFound},
        {"ordinary, wrong, 13", ordinary, "wrongpass1234", 1, ErrorKind::NotFound},
        {"version 3, wrong, 12", version3, std::string(Password).substr(0, 12), 0,
         ErrorKind::NotFound},
        {"version 3, right", version3, std::string(Password), 1, std::nullopt},
        {"version 2, wrong, 4", version2, "corr", 0, ErrorKind::NotFound},
        {"version 2, wrong, 5", version2, "corre", 1, ErrorKind::NotFound},
        {"version 2, right", version2, std::string(Password), 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> derivations = 0;
        EngineContext counting = context();
        counting.onKeyDerivation = [&derivations] { ++derivations; };
        const auto opened = HiddenCarrier::Open(c.carrier, Guarded(c.password), counting);
        EXPECT_EQ(derivations, c.derivations);
        if (c.refusal) {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error().kind, *c.refusal);
        } else {
            EXPECT_TRUE(opened) << opened.error().message();
        }
    }
}

// Whatever is changed, moved, cut off or added, the block is refused (not found once
// the locator no longer opens, damaged once it does) and nothing is written.
TEST_F(SealedOperationsTest, RefusesEveryTamperingAndWritesNothing)
{
    const auto locator = [](std::string& e) { return e.size() - LocatorSize; };
    const Tampering tamperings[] = {
        {"salt", [](std::string& e) { FlipByteAt(e, e.size() - 1); }},
        {"record nonce", [&](std::string& e) { FlipByteAt(e, locator(e)); }},
        {"record", [&](std::string& e) { FlipByteAt(e, locator(e) + LocatorRecordOffset + 3); }},
        {"record tag", [&](std::string& e) { FlipByteAt(e, locator(e) + LocatorSaltOffset - 1); }},
        {"first chunk", [](std::string& e) { FlipByteAt(e, ChunkAt(0) + 7); }},
        {"middle chunk", [](std::string& e) { FlipByteAt(e, ChunkAt(2) + 7); }},
        {"last chunk", [&](std::string& e) { FlipByteAt(e, locator(e) - 20); }},
        {"last chunk cut off",
         [&](std::string& e) { e.erase(ChunkAt(3), locator(e) - ChunkAt(3)); }},
        {"middle chunk cut out", [](std::string& e) { e.erase(ChunkAt(1), SealedChunkSize); }},
        {"a chunk added",
         [](std::string& e) { e.insert(ChunkAt(2), e.substr(ChunkAt(1), SealedChunkSize)); }},
        {"bytes added before the locator",
         [&](std::string& e) { e.insert(locator(e), std::string(16, '\0')); }},
        {"two chunks swapped",
         [](std::string& e) {
             const std::string second = e.substr(ChunkAt(1), SealedChunkSize);
             e.replace(ChunkAt(1), SealedChunkSize, e.substr(ChunkAt(2), SealedChunkSize));
             e.replace(ChunkAt(2), SealedChunkSize, second);
         }},
    };
    for (const auto& tampering : tamperings) {
        SCOPED_TRACE(tampering.name);
        const std::string carrier = sealedCarrier();
        editBlock(carrier, tampering.change);
        const std::string before = ReadWholeFile(carrier);

        auto opened = HiddenCarrier::Open(carrier, Guarded(Password), context());
        if (opened) {
            EXPECT_FALSE(opened->verifyIntegrity(context()));
            const auto unhidden = opened->unhide(context());
            ASSERT_FALSE(unhidden);
            EXPECT_EQ(unhidden.error().kind, ErrorKind::Damaged);
            const auto rekeyed = opened->changePassword(Guarded("a new password"), context());
            ASSERT_FALSE(rekeyed);
            EXPECT_EQ(rekeyed.error().kind, ErrorKind::Damaged);
        } else {
            EXPECT_NE(opened.error().kind, ErrorKind::Io) << opened.error().message();
        }
        EXPECT_FALSE(Exists(unhiddenPath()));
        EXPECT_EQ(ReadWholeFile(carrier), before);
    }
}

TEST_F(SealedOperationsTest, NewPasswordSealsAnewWithNothingInCommon)
{
    const std::string carrier = sealedCarrier();
    const std::string before = ReadWholeFile(carrier);
    const std::string newPassword(200, 'q');
    auto opened = HiddenCarrier::Open(carrier, Guarded(Password), context());
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->changePassword(Guarded(newPassword), context()));

    const std::string after = ReadWholeFile(carrier);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, carrierBytes.size()), carrierBytes);
    // A fresh file key, nonces and salt: no chunk and no part of the locator survives.
    for (const std::size_t at : {carrierBytes.size() + ChunkAt(0), carrierBytes.size() + ChunkAt(3),
                                 after.size() - LocatorSize, after.size() - SaltSize}) {
        EXPECT_NE(after.substr(at, 16), before.substr(at, 16)) << at;
    }

    const auto withOld = HiddenCarrier::Open(carrier, Guarded(Password), context());
    ASSERT_FALSE(withOld);
    EXPECT_EQ(withOld.error().kind, ErrorKind::NotFound);
    auto withNew = HiddenCarrier::Open(carrier, Guarded(newPassword), context());
    ASSERT_TRUE(withNew);
    ASSERT_TRUE(withNew->info().sealingLimits);
    EXPECT_EQ(withNew->info().sealingLimits->opsLimit, sealed::v3::Limits.opsLimit);
    ASSERT_TRUE(withNew->unhide(context()));
    EXPECT_EQ(ReadWholeFile(unhiddenPath()), secretBytes);
    std::filesystem::remove(unhiddenPath());
}

// Every chunk is authenticated before a sealed block is reported intact, sealed anew or
// cut off: a damaged block is left as it is.
TEST_F(SealedOperationsTest, DamagedChunksAreFoundBeforeAnythingIsWritten)
{
    const Tampering tamperings[] = {
        {"first chunk", [](std::string& e) { FlipByteAt(e, ChunkAt(0) + 7); }},
        {"middle chunk", [](std::string& e) { FlipByteAt(e, ChunkAt(2) + 7); }},
        {"last chunk", [](std::string& e) { FlipByteAt(e, e.size() - LocatorSize - 20); }},
    };
    for (const auto& tampering : tamperings) {
        SCOPED_TRACE(tampering.name);
        const std::string carrier = sealedCarrier();
        editBlock(carrier, tampering.change);
        const std::string before = ReadWholeFile(carrier);

        // Opened as info and passwd open it: only the first chunk is read so far.
        if (auto opened = HiddenCarrier::Open(carrier, Guarded(Password), context())) {
            const auto verified = opened->verifyIntegrity(context());
            ASSERT_FALSE(verified);
            EXPECT_EQ(verified.error().kind, ErrorKind::Damaged);
            EXPECT_EQ(verified.error().path, carrier);
            const auto rekeyed = opened->changePassword(Guarded("a new password"), context());
            ASSERT_FALSE(rekeyed);
            EXPECT_EQ(rekeyed.error().kind, ErrorKind::Damaged);
            const auto cleaned = opened->clean(context());
            ASSERT_FALSE(cleaned);
            EXPECT_EQ(cleaned.error().kind, ErrorKind::Damaged);
        } else {
            EXPECT_EQ(opened.error().kind, ErrorKind::Damaged);
        }
        EXPECT_EQ(ReadWholeFile(carrier), before);
    }
}

// The record of a sealed block (or the outer header of an envelope) says where to cut;
// after a piece of the block is cut out, added or repeated, that place is wrong, and
// cutting there would take carrier bytes or leave block bytes behind. Clean refuses
// the block as damaged and changes nothing.
TEST_F(SealedOperationsTest, CleanChangesNothingUnlessTheWholeBlockVerifies)
{
    // Larger than a chunk, so that a block that lost one still fits the file.
    const std::string bigCarrier = PatternBytes(150 * 1024, 52);
    const std::string carrier = write("cat.bmp", bigCarrier);
    const std::string secret = write(SecretName, secretBytes);

    ASSERT_TRUE(HideFormat::Sealed().hideFile(secret, carrier, file("v3.bmp"), Guarded(Password),
                                              context()));
    envelopeCarrier("v2.bmp", bigCarrier);

    struct Format
    {
        const char* name;
        std::string target;
        std::size_t chunkSize;  // with its tag
        std::size_t firstChunk; // where it starts in the block
        std::size_t trailer;    // locator or outer header
    };
    const Format formats[] = {
        {"version 3", file("v3.bmp"), SealedChunkSize, 0, LocatorSize},
        {"version 2", file("v2.bmp"), sealed::ChunkSize + sealed::ChunkOverhead, sealed::HeaderSize,
         HideHeaderSize},
    };
    struct Damage
    {
        const char* name;
        std::function<void(std::string& block, const Format& format)> change;
    };
    const Damage damages[] = {
        {"a chunk cut out at its boundaries",
         [](std::string& b, const Format& f) { b.erase(f.firstChunk + f.chunkSize, f.chunkSize); }},
        {"the last chunk cut off",
         [](std::string& b, const Format& f) {
             const std::size_t last = f.firstChunk + 3 * f.chunkSize;
             b.erase(last, b.size() - f.trailer - last);
         }},
        {"a piece inserted",
         [](std::string& b, const Format& f) {
             b.insert(f.firstChunk + 2 * f.chunkSize, PatternBytes(4112, 53));
         }},
        {"a chunk repeated after itself",
         [](std::string& b, const Format& f) {
             b.insert(f.firstChunk + 2 * f.chunkSize,
                      b.substr(f.firstChunk + f.chunkSize, f.chunkSize));
         }},
        {"a chunk repeated in place of the next",
         [](std::string& b, const Format& f) {
             b.replace(f.firstChunk + 2 * f.chunkSize, f.chunkSize,
                       b.substr(f.firstChunk + f.chunkSize, f.chunkSize));
         }},
    };
    for (const Format& format : formats) {
        const std::string intact = ReadWholeFile(format.target).substr(bigCarrier.size());
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(format.name) + ": " + damage.name);
            std::string block = intact;
            damage.change(block, format);
            WriteWholeFile(carrier, bigCarrier + block);
            const std::string before = ReadWholeFile(carrier);

            auto opened = HiddenCarrier::Open(carrier, Guarded(Password), context());
            const Status cleaned =
                opened ? opened->clean(context()) : Status(std::unexpected(opened.error()));
            ASSERT_FALSE(cleaned);
            EXPECT_EQ(cleaned.error().kind, ErrorKind::Damaged) << cleaned.error().message();
            EXPECT_EQ(ReadWholeFile(carrier), before);
        }
    }
}

// Unhide writes runs of chunks on every core in any order into a temporary file: a
// chunk that fails, a full device or a stop anywhere in a stream of many runs leaves
// the folder as it was, with neither the unhidden file nor a temporary one.
TEST_F(SealedOperationsTest, FailedUnhideLeavesNoFileBehind)
{
    const std::string bigSecret = PatternBytes(40 * ChunkSize + 999, 53);
    const auto folderFiles = [this] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            files.emplace_back(entry.path().filename().string(),
                               ReadWholeFile(entry.path().string()));
        }
        std::ranges::sort(files);
        return files;
    };
    struct Failure
    {
        const char* name;
        std::function<void(std::string& block)> damage;
        std::uint64_t writeRoom; // 0: room enough
        bool stop;
        ErrorKind kind;
    };
    const Failure failures[] = {
        {"damaged middle chunk", [](std::string& e) { FlipByteAt(e, ChunkAt(21) + 9); }, 0, false,
         ErrorKind::Damaged},
        {"damaged last chunk", [](std::string& e) { FlipByteAt(e, e.size() - LocatorSize - 20); },
         0, false, ErrorKind::Damaged},
        {"device full", nullptr, 20 * ChunkSize, false, ErrorKind::Io},
        {"stopped", nullptr, 0, true, ErrorKind::Stopped},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write(SecretName, bigSecret);
        ASSERT_TRUE(
            HideFormat::Sealed().hideFile(secret, carrier, carrier, Guarded(Password), context()));
        std::filesystem::remove(secret);
        if (failure.damage) {
            editBlock(carrier, failure.damage);
        }
        const auto before = folderFiles();
        std::atomic<bool> stop = false;
        EngineContext unhiding = context();
        if (failure.stop) {
            unhiding.stopRequested = &stop;
            unhiding.onBlock = [&stop] { stop = true; };
        }
        auto opened = HiddenCarrier::Open(carrier, Guarded(Password), unhiding);
        ASSERT_TRUE(opened) << opened.error().message();
        const auto unhidden = [&] {
            std::optional<FailWritesAfter> full;
            if (failure.writeRoom != 0) {
                full.emplace(failure.writeRoom);
            }
            return opened->unhide(unhiding);
        }();
        ASSERT_FALSE(unhidden);
        EXPECT_EQ(unhidden.error().kind, failure.kind);
        EXPECT_EQ(folderFiles(), before);
    }
    // The same block, undamaged, unhides whole.
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secret = write(SecretName, bigSecret);
    ASSERT_TRUE(
        HideFormat::Sealed().hideFile(secret, carrier, carrier, Guarded(Password), context()));
    std::filesystem::remove(secret);
    auto opened = HiddenCarrier::Open(carrier, Guarded(Password), context());
    ASSERT_TRUE(opened) << opened.error().message();
    ASSERT_TRUE(opened->unhide(context()));
    EXPECT_EQ(ReadWholeFile(unhiddenPath()), bigSecret);
}

// Files that the sealed formats 1 and 2 wrote (tests/engine/fixtures/README.md) still
// unhide, and a new password turns them into version 3.
TEST_F(SealedOperationsTest, OlderFormatsStillOpenAndAreSealedAnewInVersion3)
{
    struct OldFile
    {
        const char* fixture;
        std::string_view password;
        std::string_view secret;
        std::uint8_t version;
    };
    const OldFile oldFiles[] = {
        {"sealed-v1.bin", "first format passphrase", "A secret sealed by the first format.\n",
         sealed::FirstVersion},
        {"sealed-v2.bin", "second format passphrase", "A secret sealed by the second format.\n",
         sealed::Version},
    };
    constexpr std::size_t OldCarrierSize = 240;
    for (const OldFile& old : oldFiles) {
        SCOPED_TRACE(old.fixture);
        const std::string carrier =
            write("old.bin", ReadWholeFile(std::string(ZORVANE_TEST_FIXTURES) + "/" + old.fixture));
        const std::string oldBytes = ReadWholeFile(carrier);
        EXPECT_EQ(static_cast<std::uint8_t>(XorReference(oldBytes.substr(OldCarrierSize, 137),
                                                         SealedBlockKey())[sealed::VersionOffset]),
                  old.version);

        auto opened = HiddenCarrier::Open(carrier, Guarded(old.password), context());
        ASSERT_TRUE(opened) << opened.error().message();
        EXPECT_EQ(opened->info().secretName, "notes.txt");
        EXPECT_EQ(opened->info().secretSize, old.secret.size());
        ASSERT_TRUE(opened->verifyIntegrity(context()));
        const auto unhidden = opened->unhide(context());
        ASSERT_TRUE(unhidden);
        EXPECT_EQ(ReadWholeFile(*unhidden), old.secret);
        std::filesystem::remove(*unhidden);
        ASSERT_TRUE(opened->changePassword(Guarded(Password), context()));

        // Version 3: no outer header left, and the length of a block of that version.
        const std::string resealed = ReadWholeFile(carrier);
        EXPECT_EQ(resealed.substr(0, OldCarrierSize), oldBytes.substr(0, OldCarrierSize));
        EXPECT_TRUE(IsBlockSizeOf(resealed.size() - OldCarrierSize, old.secret.size()));
        HideHeaderBytes outer{};
        std::ranges::copy(
            XorReference(resealed.substr(resealed.size() - HideHeaderSize), SealedBlockKey()),
            outer.begin());
        EXPECT_FALSE(ParseHideHeader(outer, resealed.size()));
        EXPECT_FALSE(HiddenCarrier::Open(carrier, Guarded(old.password), context()));
        auto reopened = HiddenCarrier::Open(carrier, Guarded(Password), context());
        ASSERT_TRUE(reopened) << reopened.error().message();
        const auto again = reopened->unhide(context());
        ASSERT_TRUE(again);
        EXPECT_EQ(ReadWholeFile(*again), old.secret);
        std::filesystem::remove(*again);
        std::filesystem::remove(carrier);
    }
}

TEST_F(SealedOperationsTest, CleanNeedsThePasswordAndGivesTheCarrierBack)
{
    const std::string carrier = sealedCarrier();
    const std::string before = ReadWholeFile(carrier);
    const auto header = ReadHideHeader(carrier, Password, context());
    ASSERT_TRUE(header);

    const auto wrong = CleanHiddenBlock(carrier, "a guess", context());
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().kind, ErrorKind::NotFound);
    EXPECT_EQ(ReadWholeFile(carrier), before);

    ASSERT_TRUE(CleanHiddenBlock(carrier, Password, context()));
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

TEST_F(SealedOperationsTest, OrdinaryBlockOnTopIsReadFirstAndCleanedOffAgain)
{
    const std::string carrier = sealedCarrier();
    const std::string sealedFile = ReadWholeFile(carrier);
    const std::string note = write("note.txt", "an ordinary secret");
    HideOrFail(note, carrier, carrier, "ordinary", context());

    const auto sealedGuess = HiddenCarrier::Open(carrier, Guarded(Password), context());
    ASSERT_FALSE(sealedGuess);
    EXPECT_EQ(sealedGuess.error().kind, ErrorKind::NotFound);
    const auto ordinary = ReadHideHeader(carrier, "ordinary", context());
    ASSERT_TRUE(ordinary);
    EXPECT_FALSE(ordinary->sealed);
    ASSERT_TRUE(CleanHiddenBlock(carrier, "ordinary", context()));
    EXPECT_EQ(ReadWholeFile(carrier), sealedFile);
}

// A block hidden into a carrier that holds one already ends the file; cleaning it off
// gives the inner one back.
TEST_F(SealedOperationsTest, SealedBlockOnTopOfAnotherIsReadFirstAndCleanedOffAgain)
{
    const std::string carrier = sealedCarrier();
    const std::string inner = ReadWholeFile(carrier);
    const std::string note = write("note.txt", "the outer secret");
    const std::string outerPassword = "the outer block's password";
    ASSERT_TRUE(
        HideFormat::Sealed().hideFile(note, carrier, carrier, Guarded(outerPassword), context()));

    const auto innerGuess = HiddenCarrier::Open(carrier, Guarded(Password), context());
    ASSERT_FALSE(innerGuess);
    EXPECT_EQ(innerGuess.error().kind, ErrorKind::NotFound);
    const auto outer = ReadHideHeader(carrier, outerPassword, context());
    ASSERT_TRUE(outer) << outer.error().message();
    EXPECT_EQ(outer->secretName, "note.txt");
    ASSERT_TRUE(CleanHiddenBlock(carrier, outerPassword, context()));
    EXPECT_EQ(ReadWholeFile(carrier), inner);
    const auto innerHeader = ReadHideHeader(carrier, Password, context());
    ASSERT_TRUE(innerHeader);
    EXPECT_EQ(innerHeader->secretName, SecretName);
}

TEST_F(SealedOperationsTest, NothingInTheFileGivesTheSecretAway)
{
    const std::string carrier = sealedCarrier();
    const std::string stored = ReadWholeFile(carrier);
    const std::string scramble = PasswordScramble(Password);
    const std::string needles[] = {
        std::string(SecretName),
        "quarterly",
        secretBytes.substr(100000, 32),
        std::string(Password),
        scramble,
        XorReference(std::string(64, '\0'), scramble).substr(0, 16), // the key as XOR shows it
    };
    for (const std::string& needle : needles) {
        EXPECT_EQ(stored.find(needle), std::string::npos) << testing::PrintToString(needle);
    }
    // No outer header under the public key of the older versions either.
    HideHeaderBytes outer{};
    std::ranges::copy(XorReference(stored.substr(stored.size() - HideHeaderSize), SealedBlockKey()),
                      outer.begin());
    EXPECT_FALSE(ParseHideHeader(outer, stored.size()));
}

// Forty blocks of one secret share no byte position and hardly a length: the random
// padding gives each its own, and no step or residue marks them.
TEST_F(SealedOperationsTest, BlocksOfOneSecretShareNoByteAndNoLength)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secretText = PatternBytes(5000, 54);
    const std::string secret = write(SecretName, secretText);
    std::vector<std::string> blocks;
    for (int i = 0; i < 40; ++i) {
        const std::string target = file("sealed" + std::to_string(i) + ".bmp");
        const std::string password = "password number " + std::to_string(i);
        ASSERT_TRUE(
            HideFormat::Sealed().hideFile(secret, carrier, target, Guarded(password), context()));
        blocks.push_back(ReadWholeFile(target).substr(carrierBytes.size()));
        EXPECT_TRUE(IsBlockSizeOf(blocks.back().size(), secretText.size()));
        if (i < 4) {
            auto opened = HiddenCarrier::Open(target, Guarded(password), context());
            ASSERT_TRUE(opened) << opened.error().message();
            const auto unhidden = opened->unhideTo(file("unhidden.txt"), context());
            ASSERT_TRUE(unhidden) << unhidden.error().message();
            EXPECT_EQ(ReadWholeFile(*unhidden), secretText);
        }
    }

    std::set<std::size_t> lengths;
    std::set<std::size_t> residues;
    for (const std::string& block : blocks) {
        lengths.insert(block.size());
        residues.insert(block.size() % 16);
    }
    EXPECT_GE(lengths.size(), 30U);
    EXPECT_GT(residues.size(), 1U);

    // Compared from the start over the shortest block, and from the end over the locator.
    const std::size_t shortest = std::ranges::min(lengths);
    const auto fixedPositions = [&](const std::function<char(const std::string&, std::size_t)>& at,
                                    std::size_t count) {
        std::size_t fixed = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const bool allEqual = std::ranges::all_of(blocks, [&](const std::string& block) {
                return at(block, i) == at(blocks.front(), i);
            });
            fixed += allEqual ? 1 : 0;
        }
        return fixed;
    };
    EXPECT_EQ(fixedPositions([](const std::string& b, std::size_t i) { return b[i]; }, shortest),
              0U);
    EXPECT_EQ(
        fixedPositions([](const std::string& b, std::size_t i) { return b[b.size() - 1 - i]; },
                       LocatorSize),
        0U);
}

TEST_F(SealedOperationsTest, FailedWriteLeavesTheTargetAsItWas)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secret = write(SecretName, secretBytes);
    const std::string target = write("target.bmp", "the old target");
    const FailWritesAfter full(carrierBytes.size() + ChunkSize);

    const auto hidden =
        HideFormat::Sealed().hideFile(secret, carrier, target, Guarded(Password), context());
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
    EngineContext stopping = context();
    stopping.stopRequested = &stop;
    stopping.onBlock = [&stop] { stop = true; };

    const auto hidden =
        HideFormat::Sealed().hideFile(secret, carrier, target, Guarded(Password), stopping);
    ASSERT_FALSE(hidden);
    EXPECT_EQ(hidden.error().kind, ErrorKind::Stopped);
    EXPECT_EQ(ReadWholeFile(target), "the old target");

    stop = false;
    const auto rekeyed =
        ChangeCarrierPassword(carrier, Password, "another horse battery", stopping);
    ASSERT_FALSE(rekeyed);
    EXPECT_EQ(rekeyed.error().kind, ErrorKind::Stopped);
    EXPECT_EQ(ReadWholeFile(carrier), sealedBytes);
}

TEST_F(SealedOperationsTest, RefusesNamesThatCannotBeSealed)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    for (const std::string_view name : {"a*b", "back\\slash"}) {
        const std::string secret = write(name, "secret bytes here");
        EXPECT_EQ(HideFormat::Sealed().openSecret(secret).error().kind, ErrorKind::Refused);
        const auto hidden = HideFormat::Sealed().hideFile(secret, carrier, file("out.bmp"),
                                                          Guarded(Password), context());
        ASSERT_FALSE(hidden);
        EXPECT_EQ(hidden.error().kind, ErrorKind::Refused);
        EXPECT_FALSE(Exists(file("out.bmp")));
    }
}

} // namespace
} // namespace zorvane::test
