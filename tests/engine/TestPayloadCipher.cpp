#include "EngineTest.h"
#include "engine/PayloadCipher.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>

namespace zorvane::test {
namespace {

using namespace std::string_literals;

TEST(PasswordScramble, IsTheRunningXorOfTheBytes)
{
    EXPECT_EQ(PasswordScramble("abc"), "\x61\x03\x60"s);
    EXPECT_EQ(PasswordScramble("x"), "x");
    EXPECT_EQ(PasswordScramble("aab"), "a\0b"s); // equal first characters give a NUL
    EXPECT_EQ(PasswordScramble(""), "");
    EXPECT_EQ(PasswordScramble("s3cret!"), PasswordScramble("s3cret!"));
    // A NUL in the key is an ordinary byte and keeps the length.
    EXPECT_EQ(PasswordScramble("aabb").size(), 4U);
}

TEST(PasswordScramble, WorksOnTheUtf8Bytes)
{
    // "é" is C3 A9 in UTF-8: the key has two bytes for it.
    EXPECT_EQ(PasswordScramble("\xC3\xA9"), "\xC3\x6A"s);
}

TEST(PasswordLength, CountsCharactersNotBytes)
{
    struct Case
    {
        std::string_view password;
        std::size_t characters;
        bool validForSetting;
    };
    const std::array cases{
        Case{"abcd", 4, false},
        Case{"abcde", 5, true},
        Case{"abcdefghijkl", 12, true},
        Case{"abcdefghijklm", 13, false},
        Case{"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9", 5, true}, // five umlauts, ten bytes
        Case{"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 4, false}, // four euro signs
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordLength(c.password), c.characters) << c.password;
        EXPECT_EQ(IsValidNewPasswordLength(c.password), c.validForSetting) << c.password;
    }
}

TEST(XorWithKey, GivesTheSameBytesWhateverTheBlocks)
{
    const std::string key = "k3y\0abc"s;
    const std::string data = PatternBytes(1000, 1);
    for (const std::size_t blockSize : {1U, 5U, 7U, 64U, 999U}) {
        std::string blocks = data;
        for (std::size_t offset = 0; offset < blocks.size(); offset += blockSize) {
            const std::size_t count = std::min(blockSize, blocks.size() - offset);
            XorWithKey(std::span(blocks).subspan(offset, count), key, offset);
        }
        EXPECT_EQ(blocks, XorReference(data, key)) << "block size " << blockSize;
    }
}

class PayloadCipherTest : public EngineTest
{};

TEST_F(PayloadCipherTest, EnciphersEveryLengthLikeTheByteByByteReference)
{
    const std::string key = "k3y\0abc"s; // seven bytes, one of them NUL
    // Empty, shorter than the key, an exact multiple of it, and more than two of the
    // engine's 256 KiB buffers with a remainder.
    for (const std::size_t length : {0U, 3U, 14U, 2U * 256U * 1024U + 5U}) {
        SCOPED_TRACE(length);
        const std::string plain = PatternBytes(length, 2);
        const std::string input = write("plain.bin", plain);
        const std::string output = file("enciphered.bin");
        const std::string back = file("deciphered.bin");

        ASSERT_TRUE(PayloadCipher(input, key, output, context()));
        EXPECT_EQ(ReadWholeFile(output), XorReference(plain, key));
        ASSERT_TRUE(PayloadCipher(output, key, back, context()));
        EXPECT_EQ(ReadWholeFile(back), plain);

        std::filesystem::remove(output);
        std::filesystem::remove(back);
    }
}

TEST_F(PayloadCipherTest, CallsBackAfterEveryBlock)
{
    const std::string input = write("plain.bin", PatternBytes(3U * 256U * 1024U, 3));
    int blocks = 0;
    EngineContext counting = context();
    counting.onBlock = [&blocks] { ++blocks; };
    ASSERT_TRUE(PayloadCipher(input, "key12", file("out.bin"), counting));
    EXPECT_EQ(blocks, 3);
}

TEST_F(PayloadCipherTest, RefusesAnEmptyKeyAndReportsAMissingInput)
{
    const std::string input = write("plain.bin", "some plain bytes");
    const auto emptyKey = PayloadCipher(input, "", file("out.bin"), context());
    ASSERT_FALSE(emptyKey);
    EXPECT_EQ(emptyKey.error().kind, ErrorKind::Refused);

    const auto missing = PayloadCipher(file("missing.bin"), "key12", file("out.bin"), context());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Io);
    EXPECT_EQ(missing.error().path, file("missing.bin"));
    EXPECT_FALSE(Exists(file("out.bin")));
}

} // namespace
} // namespace zorvane::test
