// SPDX-License-Identifier: MIT
// The test vector of embedded secrets (tests/engine/vectors/embedded/README.md and
// docs/format.md): the engine reads the expected file back, and from the vector's seed
// writes it byte for byte.
#include "EngineTest.h"
#include "engine/embed/EmbeddedFormat.h"
#include "engine/embed/SampleCarrier.h"
#include "engine/format/SealedVersion3Layout.h"
#include "engine/zorvane/EmbeddedCarrier.h"

#include <numeric>

namespace zorvane::test {
namespace {

const std::string VectorFolder = std::string(ZORVANE_TEST_VECTORS) + "/embedded/";

std::string VectorFile(const std::string& name)
{
    return ReadWholeFile(VectorFolder + name);
}

std::string VectorPassword()
{
    std::string password = VectorFile("password.txt");
    if (!password.empty() && password.back() == '\n') {
        password.pop_back();
    }
    return password;
}

class EmbeddedVectorTest : public EngineTest
{
protected:
    // The vector uses the limits of the version itself, as every other program would.
    void SetUp() override
    {
        EngineTest::SetUp();
        deriveAtVersion3Limits();
    }
};

TEST_F(EmbeddedVectorTest, ExpectedFileOpensToTheSecret)
{
    const std::string carrier = write("vector.bmp", VectorFile("expected.bmp"));
    auto opened =
        EmbeddedCarrier::Open(carrier, *GuardedPassword::Copy(VectorPassword()), EngineContext{});
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(opened->info().secretName, "notes.txt");
    ASSERT_TRUE(opened->unhideTo(file("unhidden"), EngineContext{}));
    EXPECT_EQ(ReadWholeFile(file("unhidden")), VectorFile("notes.txt"));
}

TEST_F(EmbeddedVectorTest, EmbeddingFromTheSeedWritesTheExpectedFile)
{
    const std::string bytes = VectorFile("carrier.bmp");
    auto carrier = OpenSampleCarrier({bytes.begin(), bytes.end()}, "carrier.bmp");
    ASSERT_TRUE(carrier) << carrier.error().message();
    embed::FixedRandomSeed seed{};
    std::iota(seed.begin(), seed.end(), 0);
    ASSERT_TRUE(embed::EmbedSealedSecret(**carrier, "notes.txt", VectorFile("notes.txt"),
                                         VectorPassword(), embed::DefaultCodeWidth,
                                         sealed::v3::Limits, &seed));
    auto output = PosixFile::OpenOrCreateForWriting(file("written.bmp"));
    ASSERT_TRUE(output && (*carrier)->writeTo(*output));
    EXPECT_EQ(ReadWholeFile(file("written.bmp")), VectorFile("expected.bmp"));
}

} // namespace
} // namespace zorvane::test
