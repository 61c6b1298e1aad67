// SPDX-License-Identifier: MIT
#include "engine/zorvane/DisplayText.h"

#include <gtest/gtest.h>
#include <string>

namespace zorvane {
namespace {

struct DisplayCase
{
    const char* name;
    std::string bytes;
    std::string shown;
};

class DisplayTextTest : public testing::TestWithParam<DisplayCase>
{};

TEST_P(DisplayTextTest, EscapesWhatCouldDisguiseAName)
{
    EXPECT_EQ(DisplayText(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayTextTest,
    testing::Values(
        DisplayCase{"Plain", "notes.txt", "notes.txt"},
        DisplayCase{"AccentsAndOtherScripts",
                    "caf\xc3\xa9 \xe6\x97\xa5\xe8\xa8\x98 \xf0\x9f\x90\x88",
                    "caf\xc3\xa9 \xe6\x97\xa5\xe8\xa8\x98 \xf0\x9f\x90\x88"},
        DisplayCase{"RightToLeftOverride", "photo\xe2\x80\xaegpj.exe", R"(photo\u202egpj.exe)"},
        DisplayCase{"IsolatesAndMarks",
                    "a\xe2\x81\xa6"
                    "b\xe2\x81\xa9"
                    "c\xe2\x80\x8f"
                    "d\xd8\x9c",
                    R"(a\u2066b\u2069c\u200fd\u061c)"},
        DisplayCase{"LineSeparator",
                    "a\xe2\x80\xa8"
                    "b",
                    R"(a\u2028b)"},
        DisplayCase{"C0AndDelete", std::string("a\0b\x1b[2Jc\x7f", 9),
                    R"(a\u0000b\u001b[2Jc\u007f)"},
        DisplayCase{"C1Controls",
                    "a\xc2\x85"
                    "b\xc2\x9b"
                    "c",
                    R"(a\u0085b\u009bc)"},
        DisplayCase{"NotUtf8",
                    "a\xff"
                    "b\xc3",
                    R"(a\xffb\xc3)"},
        // Drawn as nothing, each lets one name pass for another.
        DisplayCase{
            "DefaultIgnorables",
            "a\xe2\x80\x8b"     // zero width space
            "b\xef\xbb\xbf"     // zero width no-break space
            "c\xc2\xad"         // soft hyphen
            "d\xcd\x8f"         // combining grapheme joiner
            "e\xe2\x81\xa0"     // word joiner
            "f\xe2\x81\xa4"     // invisible plus
            "g\xe1\xa0\x8e"     // Mongolian vowel separator
            "h\xef\xb8\x8f"     // variation selector 16
            "i\xe3\x85\xa4"     // Hangul filler
            "j\xf3\xa0\x81\x81" // tag latin capital A
            "k\xf3\xa0\x84\x80" // variation selector 17
            "l",
            R"(a\u200bb\ufeffc\u00add\u034fe\u2060f\u2064g\u180eh\ufe0fi\u3164j\U000e0041k\U000e0100l)"},
        DisplayCase{"NeighboursOfIgnorablesShow",
                    "\xc2\xac\xc2\xae\xe2\x81\xb0\xef\xbc\x81\xf3\xa1\x80\x80",
                    "\xc2\xac\xc2\xae\xe2\x81\xb0\xef\xbc\x81\xf3\xa1\x80\x80"},
        DisplayCase{"OverlongAndSurrogate",
                    "\xc0\xaf"
                    "\xed\xa0\x80",
                    R"(\xc0\xaf\xed\xa0\x80)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvane
