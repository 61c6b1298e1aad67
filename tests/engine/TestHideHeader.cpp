// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/format/HideHeader.h"

#include <algorithm>
#include <array>

namespace zorvane::test {
namespace {

using namespace std::string_literals;

HideHeaderBytes HeaderOf(std::string_view text)
{
    HideHeaderBytes header{};
    std::copy_n(text.begin(), std::min(text.size(), header.size()), header.begin());
    if (text.size() <= 88) {
        header[88] = '\r';
        header[89] = '\n';
    }
    return header;
}

std::string AsText(const HideHeaderBytes& header)
{
    return {header.begin(), header.end()};
}

TEST(BuildHideHeader, WritesFieldsPaddingAndLineEnd)
{
    const auto header = BuildHideHeader("plan.doc", 12345);
    ASSERT_TRUE(header);
    const std::string fields = "Zrv-HiddenBlock/Marker-v1*plan.doc*12345*be encryt*";
    ASSERT_EQ(fields.size(), 51U);
    EXPECT_EQ(AsText(*header), fields + std::string(37, '\0') + "\r\n");
}

TEST(BuildHideHeader, FillsTheRoomOfFiftyBytesExactly)
{
    // 45 name bytes and 5 size digits leave no padding at all.
    const auto full = BuildHideHeader(std::string(41, 'n') + ".txt", 12345);
    ASSERT_TRUE(full);
    EXPECT_EQ((*full)[87], '*');
    EXPECT_EQ(AsText(*full).substr(88), "\r\n");

    const auto oneTooMany = BuildHideHeader(std::string(42, 'n') + ".txt", 12345);
    ASSERT_FALSE(oneTooMany);
    EXPECT_EQ(oneTooMany.error().kind, ErrorKind::Refused);
    // The room is counted in bytes: 25 two-byte characters fill 50 bytes with no digit.
    std::string umlauts;
    for (int i = 0; i < 25; ++i) {
        umlauts += "\xC3\xA4";
    }
    EXPECT_FALSE(CheckSecretName(umlauts, 0));
    EXPECT_TRUE(CheckSecretName(umlauts.substr(2), 0));
}

TEST(CheckSecretName, RefusesNamesThatCannotBeReadBack)
{
    for (const std::string& name :
         {""s, "a*b"s, "a\\b"s, "a/b"s, "tab\there"s, "bell\x07"s, "del\x7F"s, "."s, ".."s}) {
        const auto checked = CheckSecretName(name, 13);
        ASSERT_FALSE(checked) << name;
        EXPECT_EQ(checked.error().kind, ErrorKind::Refused) << name;
        EXPECT_FALSE(checked.error().reason.empty());
    }
    EXPECT_TRUE(CheckSecretName(" plan .doc ", 13));
    EXPECT_TRUE(CheckSecretName("\xC3\xA4rger.txt", 13));
}

TEST(ParseHideHeader, ReadsWhatBuildWrote)
{
    const auto header = BuildHideHeader(" plan.doc ", 12345);
    ASSERT_TRUE(header);
    const auto parsed = ParseHideHeader(*header, 12345);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->secretName, " plan.doc "); // the name keeps its blanks
    EXPECT_EQ(parsed->secretSize, 12345U);
}

TEST(ParseHideHeader, TrimsBlanksAroundTheMarkerOnly)
{
    const auto parsed = ParseHideHeader(HeaderOf("  Zrv-HiddenBlock/Marker-v1 *a.txt*13*"), 100);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->secretName, "a.txt");
}

TEST(ParseHideHeader, TellsNoBlockFromADamagedOne)
{
    struct Case
    {
        std::string text;
        ErrorKind kind;
    };
    const std::string marker = "Zrv-HiddenBlock/Marker-v1";
    const std::array cases{
        Case{std::string(90, '\0'), ErrorKind::NotFound},
        Case{marker, ErrorKind::NotFound}, // no '*' at all
        Case{"zrv-hiddenblock/marker-v1*a*13*", ErrorKind::NotFound},
        Case{"X" + marker + "*a*13*", ErrorKind::NotFound},
        Case{marker + "*a.txt", ErrorKind::Damaged},                       // no second '*'
        Case{marker + "*a.txt*13", ErrorKind::Damaged},                    // no third '*'
        Case{marker + "*a.txt*101*", ErrorKind::Damaged},                  // larger than the file
        Case{marker + "*a.txt*12a*", ErrorKind::Damaged},                  // not a number
        Case{marker + "*a.txt*-5*", ErrorKind::Damaged},                   // a sign
        Case{marker + "*a.txt*+5*", ErrorKind::Damaged},                   //
        Case{marker + "*a.txt* 5*", ErrorKind::Damaged},                   // a blank
        Case{marker + "*a.txt**", ErrorKind::Damaged},                     // no digits
        Case{marker + "*a.txt*99999999999999999999*", ErrorKind::Damaged}, // over 64 bits
        Case{marker + "**13*", ErrorKind::Damaged},                        // empty name
        Case{marker + "*.*13*", ErrorKind::Damaged},
        Case{marker + "*..*13*", ErrorKind::Damaged},
        Case{marker + "*../a*13*", ErrorKind::Damaged},
        Case{marker + "*a\\b*13*", ErrorKind::Damaged},
        Case{marker + "*a\nb*13*", ErrorKind::Damaged},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseHideHeader(HeaderOf(c.text), 100);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error().kind, c.kind) << c.text;
    }
    const auto largest = ParseHideHeader(HeaderOf(marker + "*a.txt*100*"), 100);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->secretSize, 100U);
}

} // namespace
} // namespace zorvane::test
