// SPDX-License-Identifier: MIT
// The test vector of sealed version 3 (tests/engine/vectors/sealed-v3/README.md and
// docs/format.md): the engine reads the expected file back, and with the vector's salt,
// nonces and file key writes it byte for byte.
#include "EngineTest.h"
#include "engine/format/SealedVersion3.h"
#include "engine/zorvane/HiddenCarrier.h"

#include <numeric>

namespace zorvane::test {
namespace {

const std::string VectorFolder = std::string(ZORVANE_TEST_VECTORS) + "/sealed-v3/";

std::string VectorFile(const std::string& name)
{
    return ReadWholeFile(VectorFolder + name);
}

// The vector's fixed choices: consecutive byte values from four different starts, and
// 1000 bytes of padding past the bucket.
SealedV3Options::FixedChoices VectorChoices()
{
    SealedV3Options::FixedChoices fixed;
    std::iota(fixed.salt.begin(), fixed.salt.end(), 0x00);
    std::iota(fixed.recordNonce.begin(), fixed.recordNonce.end(), 0x20);
    std::iota(fixed.fileKey.begin(), fixed.fileKey.end(), 0x40);
    std::iota(fixed.streamPrefix.begin(), fixed.streamPrefix.end(), 0x80);
    fixed.randomPadding = 1000;
    return fixed;
}

// The file's bytes are the password's, with no line end.
std::string VectorPassword()
{
    return VectorFile("password.txt");
}

class SealedVersion3VectorTest : public EngineTest
{
protected:
    // The vector uses the limits of the version itself, as every other program would.
    void SetUp() override
    {
        EngineTest::SetUp();
        deriveAtVersion3Limits();
    }
    [[nodiscard]] EngineContext vectorContext() const { return EngineContext{}; }
};

TEST_F(SealedVersion3VectorTest, ExpectedFileOpensToTheSecret)
{
    const std::string carrier = write("vector.bin", VectorFile("expected.bin"));
    auto opened =
        HiddenCarrier::Open(carrier, *GuardedPassword::Copy(VectorPassword()), vectorContext());
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(opened->info().secretName, "notes.txt");
    EXPECT_TRUE(opened->info().sealed);
    const auto unhidden = opened->unhide(vectorContext());
    ASSERT_TRUE(unhidden) << unhidden.error().message();
    EXPECT_EQ(ReadWholeFile(*unhidden), VectorFile("notes.txt"));
    ASSERT_TRUE(opened->clean(vectorContext()));
    EXPECT_EQ(ReadWholeFile(carrier), VectorFile("carrier.bin"));
}

TEST_F(SealedVersion3VectorTest, FixedChoicesWriteTheExpectedFileByteForByte)
{
    const std::string secretPath = write("notes.txt", VectorFile("notes.txt"));
    const std::string outputPath = file("written.bin");
    auto secret = PosixFile::OpenForReading(secretPath, PosixFile::Links::Refuse);
    auto output = PosixFile::OpenOrCreateForWriting(outputPath);
    ASSERT_TRUE(secret && output);
    const EngineContext context = vectorContext(); // the operation keeps a reference
    OperationContext operation(context);
    ASSERT_TRUE(output->write(VectorFile("carrier.bin")));
    const SealedV3Options::FixedChoices fixed = VectorChoices();
    SealedV3Options options;
    options.fixed = &fixed;
    const auto sealedSecret = SealSecretV3(*secret, *secret->size(), "notes.txt", VectorPassword(),
                                           options, *output, operation);
    ASSERT_TRUE(sealedSecret) << sealedSecret.error().message();
    ASSERT_TRUE(output->close());
    EXPECT_TRUE(ReadWholeFile(outputPath) == VectorFile("expected.bin"));
}

} // namespace
} // namespace zorvane::test
