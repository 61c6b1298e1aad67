// SPDX-License-Identifier: MIT
#include "engine/password/DocumentedPasswords.h"
#include "engine/password/PasswordForms.h"
#include "engine/zorvane/GeneratedPassphrase.h"
#include "engine/zorvane/PasswordRules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace zorvane {
namespace {

GuardedCodePoints CodePoints(std::string_view utf8)
{
    auto text = GuardedCodePoints::FromUtf8(utf8);
    EXPECT_TRUE(text);
    return std::move(*text);
}

std::string Utf8(const std::optional<GuardedCodePoints>& text)
{
    EXPECT_TRUE(text);
    const auto utf8 = text->toUtf8();
    EXPECT_TRUE(utf8);
    return std::string(utf8->text());
}

struct FormCase
{
    const char* name;
    std::string password;
    std::string plain;      // case folded, separators removed
    std::string unrepeated; // then every repeat kept once
    std::string unrun;      // then every run cut to two characters
    std::size_t distinct;   // different characters of the plain form
};

class PasswordFormsTest : public testing::TestWithParam<FormCase>
{};

TEST_P(PasswordFormsTest, FoldSeparatorsRepeatsAndRuns)
{
    const FormCase& c = GetParam();
    const auto plain = FoldedWithoutSeparators(CodePoints(c.password));
    EXPECT_EQ(Utf8(plain), c.plain);
    const auto unrepeated = RepeatsCollapsed(*plain);
    EXPECT_EQ(Utf8(unrepeated), c.unrepeated);
    EXPECT_EQ(Utf8(RunsCollapsed(*unrepeated)), c.unrun);
    EXPECT_EQ(DistinctCharacters(*plain), c.distinct);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordFormsTest,
    testing::Values(
        FormCase{"SameLetter", "aaaaa-aaaaa-aaaaa-aaaaa", std::string(20, 'a'), "a", "a", 1},
        FormCase{"WordInMixedCase", "dragon-Dragon-dragon-Dragon", "dragondragondragondragon",
                 "dragon", "dragon", 6},
        FormCase{"Alphabet", "abcde-fghij-klmno-pqrst", "abcdefghijklmnopqrst",
                 "abcdefghijklmnopqrst", "ab", 20},
        FormCase{"StepsAndFalls", "x2468 zyx", "x2468zyx", "x2468zyx", "x24zy", 7},
        FormCase{"RepeatThenMore", "Ab1ab1ab1-Q", "ab1ab1ab1q", "ab1q", "ab1q", 4},
        FormCase{"RepeatCutOff", "sun-moon-sun-moon-sun-mo", "sunmoonsunmoonsunmo", "sunmoon",
                 "sunmoon", 5},
        // Cyrillic, Greek and Latin-1 letters fold; a non-breaking space separates.
        FormCase{"Cyrillic",
                 "\u041f\u0430\u0440\u043e\u043b\u044c\u043f\u0430\u0440\u043e\u043b"
                 "\u044c1",
                 "\u043f\u0430\u0440\u043e\u043b\u044c\u043f\u0430\u0440\u043e\u043b\u044c1",
                 "\u043f\u0430\u0440\u043e\u043b\u044c1", "\u043f\u0430\u0440\u043e\u043b\u044c1",
                 7},
        FormCase{"Greek", "\u03a3\u039f\u03a6\u0399\u0391\u00a0\u03c3\u03bf\u03c6\u03b9\u03b1",
                 "\u03c3\u03bf\u03c6\u03b9\u03b1\u03c3\u03bf\u03c6\u03b9\u03b1",
                 "\u03c3\u03bf\u03c6\u03b9\u03b1", "\u03c3\u03bf\u03c6\u03b9\u03b1", 5},
        FormCase{"LatinOne", "\u00c9T\u00c9 \u00e9t\u00e9", "\u00e9t\u00e9\u00e9t\u00e9",
                 "\u00e9t\u00e9", "\u00e9t\u00e9", 2},
        FormCase{"BrokenUtf8", "\xff\xfe", "\ufffd\ufffd", "\ufffd", "\ufffd", 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct RuleCase
{
    const char* name;
    std::string password;
    bool refused;
    std::string why; // the start of the reason, when refused
    PasswordContext context = {};
};

class SealedPasswordRuleTest : public testing::TestWithParam<RuleCase>
{};

TEST_P(SealedPasswordRuleTest, RefusesPatternsAndSaysWhy)
{
    const RuleCase& c = GetParam();
    const std::string weakness = SealedPasswordWeakness(c.password, c.context);
    EXPECT_EQ(!weakness.empty(), c.refused) << weakness;
    EXPECT_TRUE(weakness.starts_with(c.why)) << weakness;
}

const auto OldPassword = GuardedPassword::Copy("Tulip7");

INSTANTIATE_TEST_SUITE_P(
    Cases, SealedPasswordRuleTest,
    testing::Values(RuleCase{"SameLetter", "aaaaa-aaaaa-aaaaa-aaaaa", true,
                             "too easy to guess: a common word with a part repeated ("},
                    RuleCase{"SameDigit", "00000-00000-00000-00000", true,
                             "too easy to guess: repeated characters ("},
                    RuleCase{"RepeatedWord", "monkey-monkey-monkey-monkey", true,
                             "too easy to guess: a common word with a part repeated ("},
                    RuleCase{"Alphabet", "abcde-fghij-klmno-pqrst", true,
                             "too easy to guess: a sequence such as abc or 123 ("},
                    RuleCase{"WordInMixedCase", "dragon-Dragon-dragon-Dragon", true,
                             "too easy to guess: a common word with a part repeated ("},
                    RuleCase{
                        "CyrillicWordTwice",
                        "\u043f\u0430\u0440\u043e\u043b\u044c\u043f\u0430\u0440\u043e\u043b\u044c1",
                        true, "too easy to guess: a part repeated with digits ("},
                    RuleCase{"CyrillicFewLetters",
                             "\u0430\u0431\u0430\u0432\u0430\u0433\u0430\u0434 "
                             "\u0434\u0430\u0433\u0430\u0432\u0430\u0431\u0430",
                             true, "too easy to guess: only 5 different characters (8 are needed)"},
                    RuleCase{"ProgramName", "Zorvane-zorvane-2024", true, "too easy to guess: "},
                    RuleCase{"CarrierName", "kvarnholmen skiss 7", true, "too easy to guess: ",
                             PasswordContext{.fileNames = {"Kvarnholmen-Skiss.jpg"}}},
                    RuleCase{"OtherCarrierName", "kvarnholmen skiss 7", false, "",
                             PasswordContext{.fileNames = {"cat.bmp"}}},
                    RuleCase{"OldOrdinaryPassword", "tulip7 and more words", true,
                             "too easy to guess: it holds the old password",
                             PasswordContext{.fileNames = {}, .readablePassword = &*OldPassword}},
                    RuleCase{"UnrelatedWords", "quartz ember 61 walrus tide", false, ""},
                    RuleCase{"UnrelatedWordsOfAnotherScript",
                             "\u043a\u0440\u0430\u043d \u0441\u043e\u0432\u0430 "
                             "\u043c\u0451\u0434 \u0448\u0442\u043e\u0440\u043c",
                             false, ""},
                    RuleCase{"RandomCharacters", "Gx8#mV2q!Lp9wZ", false, ""},
                    RuleCase{"WithoutTheOldPassword", "quartz ember 61 walrus tide", false, "",
                             PasswordContext{.fileNames = {}, .readablePassword = &*OldPassword}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SealedPasswordRule, EveryGeneratedPassphrasePasses)
{
    for (int i = 0; i < 200; ++i) {
        const auto passphrase = GeneratePassphrase();
        ASSERT_TRUE(passphrase);
        EXPECT_EQ(SealedPasswordWeakness(passphrase->text(),
                                         {.fileNames = {"notes.txt", "cat.bmp", "~cat.bmp"}}),
                  "")
            << passphrase->text();
    }
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Passwords printed where anyone can read them: every passphrase-shaped word of the
// documents, every password file the scripts write, every password of the fuzzing seeds.
std::set<std::string> PrintedPasswords()
{
    const std::filesystem::path source = ZORVANE_SOURCE_DIR;
    const std::regex passphrase("\\b[2-9a-km-np-z]{5}(?:\\\\?-[2-9a-km-np-z]{5}){3}\\b");
    const std::regex passwordFile(
        "printf '([^'\\\\]+)(?:\\\\n)?' *>\"?[^ ]*(?:\\.pw|password\\.txt)\\b");
    const std::regex seedPassword("Password\\w*(?:\\(| = )\"([^\"]+)\"");
    std::set<std::string> found;
    const auto collect = [&found](const std::string& text, const std::regex& pattern, int group) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
             it != std::sregex_iterator(); ++it) {
            std::string match = (*it)[group].str();
            std::erase(match, '\\'); // a dash in a manual page is "\-"
            found.insert(match);
        }
    };
    for (const std::string folder :
         {"docs", "packaging", "assets/help", "scripts", "fuzz", "engine"}) {
        for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
            const std::string text = ReadText(entry.path());
            collect(text, passphrase, 0);
            if (folder == "scripts") {
                collect(text, passwordFile, 1);
            }
            if (folder == "fuzz") {
                collect(text, seedPassword, 1);
            }
        }
    }
    collect(ReadText(source / "README.md"), passphrase, 0);
    return found;
}

TEST(SealedPasswordRule, RefusesEveryPasswordOurDocumentsPrint)
{
    const std::set<std::string> printed = PrintedPasswords();
    EXPECT_TRUE(printed.contains("t7kx2-9qmfw-hr3ce-p4dnv")) << "the scan finds nothing";
    EXPECT_TRUE(printed.contains("fuzzing password")) << "the scan finds nothing";
    for (const std::string& password : printed) {
        EXPECT_NE(std::ranges::find(DocumentedPasswords, password), DocumentedPasswords.end())
            << "not yet listed in DocumentedPasswords: " << password;
    }
    for (const std::string_view password : DocumentedPasswords) {
        EXPECT_NE(SealedPasswordWeakness(password), "") << password;
        // Nor does it pass in another case or with other separators.
        std::string changed(password);
        std::ranges::replace(changed, ' ', '_');
        std::ranges::transform(changed, changed.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_NE(SealedPasswordWeakness(changed + "!"), "") << changed;
    }
}

} // namespace
} // namespace zorvane
