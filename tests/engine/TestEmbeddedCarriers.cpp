// SPDX-License-Identifier: MIT
// Secrets embedded in the samples of each kind and depth of carrier: they come back
// with the password alone, samples move by one at most, and every byte outside the
// samples (or, for JPEG, outside the entropy-coded data) stays as it was.
#include "EmbeddingCarriers.h"
#include "EngineTest.h"
#include "engine/embed/EmbeddedFormat.h"
#include "engine/embed/SampleCarrier.h"
#include "engine/embed/SyndromeTrellis.h"
#include "engine/zorvane/EmbeddedCarrier.h"
#include "engine/zorvane/HideFormat.h"

#include <cstdlib>
#include <functional>
#include <random>

namespace zorvane::test {
namespace {

constexpr std::string_view Password = "correct horse battery staple";

enum class Layout
{
    SamplesInPlace, // BMP, WAV: only sample bytes change
    PngChunks,      // every chunk but the image data is kept
    JpegScan,       // everything but the entropy-coded data is kept
};

struct CarrierCase
{
    const char* name;
    const char* extension;
    std::function<std::string()> make;
    Layout layout;

    friend void PrintTo(const CarrierCase& kind, std::ostream* out) { *out << kind.name; }
};

std::vector<unsigned char> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::unique_ptr<SampleCarrier> Samples(const std::string& bytes)
{
    auto carrier = OpenSampleCarrier(Bytes(bytes), "carrier");
    EXPECT_TRUE(carrier) << carrier.error().message();
    return carrier ? std::move(*carrier) : nullptr;
}

// The chunks of a PNG other than its image data, in order, each as type and data.
std::vector<std::string> ChunksBesideImageData(const std::string& png)
{
    std::vector<std::string> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = (std::size_t(std::uint8_t(png[at])) << 24) |
                                   (std::size_t(std::uint8_t(png[at + 1])) << 16) |
                                   (std::size_t(std::uint8_t(png[at + 2])) << 8) |
                                   std::uint8_t(png[at + 3]);
        const std::string type = png.substr(at + 4, 4);
        if (type != "IDAT") {
            chunks.push_back(png.substr(at + 4, length + 8));
        }
        at += 12 + length;
    }
    return chunks;
}

// Everything of a JPEG up to the end of its scan header.
std::string JpegHead(const std::string& jpeg)
{
    std::size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        const auto marker = std::uint8_t(jpeg[at + 1]);
        const std::size_t length =
            (std::size_t(std::uint8_t(jpeg[at + 2])) << 8) | std::uint8_t(jpeg[at + 3]);
        at += 2 + length;
        if (marker == 0xDA) {
            break;
        }
    }
    return jpeg.substr(0, at);
}

class EmbeddedCarrierTest : public EngineTest, public ::testing::WithParamInterface<CarrierCase>
{
protected:
    [[nodiscard]] Status embed(const std::string& secretPath, const std::string& carrier,
                               const std::string& target, std::string_view password,
                               double payload = DefaultEmbeddingPayload) const
    {
        auto secret = HideFormat::Sealed().openSecret(secretPath);
        if (!secret) {
            return std::unexpected(secret.error());
        }
        return EmbedSecret(*secret, carrier, target, *GuardedPassword::Copy(password), context(),
                           payload);
    }

    [[nodiscard]] Result<EmbeddedCarrier> open(const std::string& carrier,
                                               std::string_view password) const
    {
        return EmbeddedCarrier::Open(carrier, *GuardedPassword::Copy(password), context());
    }
};

TEST_P(EmbeddedCarrierTest, SecretComesBackAndOnlySamplesChangeByOne)
{
    const CarrierCase& kind = GetParam();
    const std::string original = kind.make();
    const std::string carrier = write(std::string("carrier.") + kind.extension, original);
    const std::string secretBytes = PatternBytes(60, 1);
    const std::string secret = write("notes.txt", secretBytes);
    const std::string target = file(std::string("target.") + kind.extension);

    const auto capacity = EmbeddingCapacity(carrier);
    ASSERT_TRUE(capacity) << capacity.error().message();
    ASSERT_GE(*capacity, secretBytes.size() + 9);
    ASSERT_TRUE(embed(secret, carrier, target, Password));
    EXPECT_EQ(ReadWholeFile(carrier), original);

    const std::string stego = ReadWholeFile(target);
    const auto before = Samples(original);
    const auto after = Samples(stego);
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->values().size(), after->values().size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before->values().size(); ++i) {
        const int difference = after->values()[i] - before->values()[i];
        ASSERT_LE(std::abs(difference), 1) << "sample " << i;
        changed += difference != 0 ? 1 : 0;
        if (kind.layout == Layout::JpegScan) {
            ASSERT_NE(after->values()[i], 0);
        }
    }
    EXPECT_GT(changed, 0U);

    switch (kind.layout) {
    case Layout::SamplesInPlace: {
        // The original samples put back give the original file: nothing else changed.
        after->values() = before->values();
        const std::string restored = file("restored");
        auto output = PosixFile::OpenOrCreateForWriting(restored);
        ASSERT_TRUE(output && after->writeTo(*output));
        EXPECT_EQ(ReadWholeFile(restored), original);
        break;
    }
    case Layout::PngChunks:
        EXPECT_EQ(ChunksBesideImageData(stego), ChunksBesideImageData(original));
        break;
    case Layout::JpegScan:
        EXPECT_EQ(JpegHead(stego), JpegHead(original));
        EXPECT_EQ(stego.substr(stego.size() - 2), "\xFF\xD9");
        break;
    }

    {
        auto opened = open(target, Password);
        ASSERT_TRUE(opened) << opened.error().message();
        EXPECT_EQ(opened->info().secretName, "notes.txt");
        EXPECT_EQ(opened->info().secretSize, secretBytes.size());
        const auto unhidden = opened->unhideTo(file("unhidden"), context());
        ASSERT_TRUE(unhidden) << unhidden.error().message();
        EXPECT_EQ(ReadWholeFile(file("unhidden")), secretBytes);
    }

    const auto wrong = open(target, "correct horse battery stable");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().kind, ErrorKind::NotFound);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EmbeddedCarrierTest,
    ::testing::Values(
        CarrierCase{"Bmp24", "bmp", [] { return MakeBmp(24, 64, 64); }, Layout::SamplesInPlace},
        CarrierCase{"Bmp32", "bmp", [] { return MakeBmp(32, 64, 64); }, Layout::SamplesInPlace},
        CarrierCase{"Bmp8Grey", "bmp", [] { return MakeBmp(8, 96, 96); }, Layout::SamplesInPlace},
        CarrierCase{"Wav8", "wav", [] { return MakeWav(8, 1, 12001); }, Layout::SamplesInPlace},
        CarrierCase{"Wav16Stereo", "wav", [] { return MakeWav(16, 2, 6000); },
                    Layout::SamplesInPlace},
        CarrierCase{"Wav24", "wav", [] { return MakeWav(24, 1, 12000); }, Layout::SamplesInPlace},
        CarrierCase{"Png8Grey", "png", [] { return MakePng(8, 1, 96, 96); }, Layout::PngChunks},
        CarrierCase{"Png8Rgb", "png", [] { return MakePng(8, 3, 64, 64); }, Layout::PngChunks},
        CarrierCase{"Png8Rgba", "png", [] { return MakePng(8, 4, 64, 64); }, Layout::PngChunks},
        CarrierCase{"Png16Grey", "png", [] { return MakePng(16, 1, 96, 96); }, Layout::PngChunks},
        CarrierCase{"Png16Rgba", "png", [] { return MakePng(16, 4, 64, 64); }, Layout::PngChunks},
        CarrierCase{"JpegColour", "jpg", [] { return MakeJpeg(3, 160, 160); }, Layout::JpegScan},
        CarrierCase{"JpegGrey", "jpg", [] { return MakeJpeg(1, 192, 192); }, Layout::JpegScan}),
    [](const ::testing::TestParamInfo<CarrierCase>& info) { return info.param.name; });

class EmbeddedOperationsTest : public EngineTest
{
protected:
    [[nodiscard]] Status embed(const std::string& secretPath, const std::string& carrier,
                               const std::string& target,
                               double payload = DefaultEmbeddingPayload) const
    {
        auto secret = HideFormat::Sealed().openSecret(secretPath);
        if (!secret) {
            return std::unexpected(secret.error());
        }
        return EmbedSecret(*secret, carrier, target, *GuardedPassword::Copy(Password), context(),
                           payload);
    }

    [[nodiscard]] Result<EmbeddedCarrier> open(const std::string& carrier,
                                               std::string_view password = Password) const
    {
        return EmbeddedCarrier::Open(carrier, *GuardedPassword::Copy(password), context());
    }
};

TEST_F(EmbeddedOperationsTest, SecretBeyondCapacityIsRefusedWithNothingWritten)
{
    const std::string carrier = write("carrier.bmp", MakeBmp(24, 64, 64));
    const auto capacity = EmbeddingCapacity(carrier);
    ASSERT_TRUE(capacity);
    const std::string secret = write("s", PatternBytes(*capacity, 1)); // one byte of name too many
    const auto refused = embed(secret, carrier, file("target.bmp"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::Refused);
    EXPECT_NE(refused.error().message().find(std::to_string(*capacity)), std::string::npos);
    EXPECT_FALSE(Exists(file("target.bmp")));
}

TEST_F(EmbeddedOperationsTest, CarriersThatCannotCarryAreRefusedWithTheirReason)
{
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a.gif", "GIF89a" + PatternBytes(200, 1), "GIF"},
        {"p.jpg", MakeProgressiveJpeg(64, 64), "one scan"},
        {"short.bmp", MakeBmp(24, 64, 64).substr(0, 1000), "past its end"},
        {"header.bmp", MakeBmp(24, 64, 64).substr(0, 30), "header"},
        {"short.wav", MakeWav(16, 1, 4000).substr(0, 3000), "past the end"},
        {"short.png", MakePng(8, 3, 32, 32).substr(0, 300), "damaged"},
        {"short.jpg", MakeJpeg(3, 64, 64).substr(0, 400), "one scan"},
        {"plain.txt", PatternBytes(300, 1), "only BMP"},
    };
    for (const auto& crafted : cases) {
        const auto capacity = EmbeddingCapacity(write(crafted.name, crafted.bytes));
        ASSERT_FALSE(capacity) << crafted.name;
        EXPECT_EQ(capacity.error().kind, ErrorKind::Refused) << crafted.name;
        EXPECT_NE(capacity.error().message().find(crafted.reason), std::string::npos)
            << crafted.name << ": " << capacity.error().message();
    }
}

TEST_F(EmbeddedOperationsTest, NewPasswordOpensWhatTheOldOneNoLongerDoes)
{
    const std::string carrier = write("carrier.png", MakePng(8, 3, 64, 64));
    const std::string secret = write("notes.txt", PatternBytes(50, 1));
    ASSERT_TRUE(embed(secret, carrier, carrier));
    auto opened = open(carrier);
    ASSERT_TRUE(opened);
    constexpr std::string_view NewPassword = "another long passphrase";
    ASSERT_TRUE(opened->changePassword(*GuardedPassword::Copy(NewPassword), context()));
    opened = std::unexpected(EngineError{}); // lets go of the carrier
    EXPECT_EQ(open(carrier).error().kind, ErrorKind::NotFound);
    auto reopened = open(carrier, NewPassword);
    ASSERT_TRUE(reopened) << reopened.error().message();
    ASSERT_TRUE(reopened->unhideTo(file("out"), context()));
    EXPECT_EQ(ReadWholeFile(file("out")), PatternBytes(50, 1));
}

TEST_F(EmbeddedOperationsTest, CleanLeavesNothingThePasswordFinds)
{
    const std::string carrier = write("carrier.wav", MakeWav(16, 1, 12000));
    const std::string secret = write("notes.txt", PatternBytes(50, 1));
    ASSERT_TRUE(embed(secret, carrier, carrier));
    auto opened = open(carrier);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->clean(context()));
    opened = std::unexpected(EngineError{}); // lets go of the carrier
    const auto after = open(carrier);
    ASSERT_FALSE(after);
    EXPECT_EQ(after.error().kind, ErrorKind::NotFound);
}

TEST_F(EmbeddedOperationsTest, RaisedPayloadIsFoundWithoutAMark)
{
    const std::string carrier = write("carrier.bmp", MakeBmp(8, 64, 64));
    const auto defaultCapacity = EmbeddingCapacity(carrier);
    const auto raisedCapacity = EmbeddingCapacity(carrier, 0.25);
    ASSERT_TRUE(defaultCapacity && raisedCapacity);
    ASSERT_GT(*raisedCapacity, *defaultCapacity);
    const std::string secret = write("s.bin", PatternBytes(*raisedCapacity - 5, 1));
    ASSERT_FALSE(embed(secret, carrier, file("t.bmp")));
    ASSERT_TRUE(embed(secret, carrier, file("t.bmp"), 0.25));
    auto opened = open(file("t.bmp"));
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(opened->info().secretSize, *raisedCapacity - 5);
}

TEST_F(EmbeddedOperationsTest, ShortPasswordFindsNothingAtOnce)
{
    const std::string carrier = write("carrier.bmp", MakeBmp(24, 64, 64));
    const auto opened = open(carrier, "short");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, ErrorKind::NotFound);
}

// The code itself, over random covers: the reader gets the message back, and a bit
// marked wet never changes.
TEST(SyndromeTrellisTest, MessagesComeBackAndWetBitsStay)
{
    std::mt19937 random(3);
    for (const unsigned width : {2U, 5U, 7U, 10U}) {
        const std::size_t bits = 300;
        std::vector<std::uint8_t> message(bits);
        std::vector<std::uint8_t> cover(bits * width);
        std::vector<float> costs(bits * width);
        for (auto& bit : message) {
            bit = random() & 1U;
        }
        for (std::size_t i = 0; i < cover.size(); ++i) {
            cover[i] = random() & 1U;
            costs[i] = i % 5 == 0 ? std::numeric_limits<float>::infinity()
                                  : static_cast<float>(random() % 100 + 1);
        }
        const auto stego = embed::EmbedSegment(cover, costs, message, width);
        ASSERT_TRUE(stego) << "width " << width;
        EXPECT_EQ(embed::ExtractSegment(*stego, width), message) << "width " << width;
        std::size_t changes = 0;
        for (std::size_t i = 0; i < cover.size(); ++i) {
            if ((*stego)[i] != cover[i]) {
                ASSERT_NE(i % 5, 0U) << "a wet bit changed";
                ++changes;
            }
        }
        // Far fewer changes than the message's bits, whose half a plain parity code flips.
        EXPECT_LT(changes, bits / 2) << "width " << width;
    }
}

} // namespace
} // namespace zorvane::test
