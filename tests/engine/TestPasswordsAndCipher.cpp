// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/zorvane/PasswordRules.h"

#include <algorithm>
#include <array>
#include <span>

namespace zorvane::test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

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

// The lane-wide kernel against the plain loop: every key length around the kernel's
// pattern size, every start in the key, and data that starts and ends off any lane.
TEST(RepeatingKeyXor, MatchesTheByteLoopForEveryKeyOffsetAndLength)
{
    const std::string data = PatternBytes(3 * 4096 + 77, 4);
    for (const std::size_t keyLength : {1U, 2U, 7U, 12U, 64U, 4095U, 4096U, 4097U, 6000U}) {
        const std::string key = PatternBytes(keyLength, static_cast<unsigned>(keyLength));
        const RepeatingKeyXor kernel(key);
        for (const std::uint64_t offset :
             {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{keyLength - 1},
              (std::uint64_t{1} << 40) + 3}) {
            for (const std::size_t start : {0U, 1U, 3U}) {
                for (const std::size_t length :
                     {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64},
                      std::size_t{65}, std::size_t{4096}, data.size() - 3}) {
                    std::string expected = data;
                    std::string actual = data;
                    for (std::size_t i = 0; i < length; ++i) {
                        expected[start + i] =
                            static_cast<char>(expected[start + i] ^ key[(offset + i) % keyLength]);
                    }
                    kernel.apply(std::span(actual).subspan(start, length), offset);
                    ASSERT_EQ(actual, expected) << "key " << keyLength << ", offset " << offset
                                                << ", start " << start << ", length " << length;
                }
            }
        }
    }
}

TEST(PasswordProblem, RefusesNulAndOtherControlCharacters)
{
    struct Case
    {
        std::string_view password;
        bool usable;
    };
    const std::array cases{
        Case{"hunter22", true},    Case{"\xC3\xA4 b c!", true}, Case{"\0\0\0\0\0"sv, false},
        Case{"pass\tword", false}, Case{"pass\x1Bword", false}, Case{"password\x7F", false},
        Case{"pass\rword", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordProblem(c.password).empty(), c.usable)
            << testing::PrintToString(c.password);
    }
}

} // namespace
} // namespace zorvane::test
