// SPDX-License-Identifier: MIT
#include "engine/password/DocumentedPasswords.h"
#include "engine/password/GuardedCodePoints.h"
#include "engine/password/GuessingData.h"
#include "engine/zorvane/GeneratedPassphrase.h"
#include "engine/zorvane/PasswordRules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace zorvane {
namespace {

struct RuleCase
{
    const char* name;
    std::string password;
    std::string why; // the start of the reason; empty when the password may be used
    PasswordContext context = {};
};

class SealedPasswordRuleTest : public testing::TestWithParam<RuleCase>
{};

TEST_P(SealedPasswordRuleTest, RefusesWhatGuessersTryFirstAndSaysWhy)
{
    const RuleCase& c = GetParam();
    const SealedPasswordVerdict verdict = AssessNewSealedPassword(c.password, c.context);
    std::cout << "[ estimate ] " << c.name << ": " << verdict.bits << " bits " << verdict.reason
              << "\n";
    EXPECT_EQ(verdict.usable(), c.why.empty()) << verdict.reason;
    EXPECT_TRUE(verdict.reason.starts_with(c.why)) << verdict.reason;
    if (verdict.problem == SealedPasswordProblem::Guessable) {
        EXPECT_LT(verdict.bits, MinSealedPasswordBits);
    }
}

const auto OldPassword = GuardedPassword::Copy("Tulip7Rose12");
const PasswordContext ReadableOld{.fileNames = {}, .readablePassword = &*OldPassword};

constexpr const char* Guessable = "too easy to guess: ";

INSTANTIATE_TEST_SUITE_P(
    Cases, SealedPasswordRuleTest,
    testing::Values(
        // Words of other scripts, with or without lists of them.
        RuleCase{"GreekWordWithDigits", "καλημέρα123456", Guessable},
        RuleCase{"ArabicWordsWithDigits", "كلمةالسر123456", Guessable},
        RuleCase{"GreekWordTwice", "ευχαριστώευχαριστώ", "too easy to guess: a part repeated"},
        RuleCase{"CyrillicWordTwice", "парольпароль1", Guessable},
        RuleCase{"ChineseWordWithDigits", "我爱你1234567890", Guessable},
        RuleCase{"HebrewWordWithDigits", "סיסמהסודית12345", Guessable},
        // Keyboard rows, columns and walks of several layouts.
        RuleCase{"QwertyColumns", "1qaz2wsx3edc4rfv5tgb", Guessable},
        RuleCase{"QwertzRows", "qwertzuiop-yxcvbnm", Guessable},
        RuleCase{"AzertyRow", "azertyuiop^$wxcvbn", Guessable},
        RuleCase{"DvorakRow", "aoeuidhtns-;qjkxbmwvz", Guessable},
        RuleCase{"NumberPad", "7894561230+-*/7410", Guessable},
        RuleCase{"ShiftedWalk", "!QAZ@WSX#EDC$RFV", Guessable},
        // Structure: repeats, counters, runs, dates, phone numbers, emoji.
        RuleCase{"WordWithCounter", "dragon01-dragon02-dragon03", Guessable},
        RuleCase{"RepeatedWord", "monkey-monkey-monkey-monkey", Guessable},
        RuleCase{"WordInMixedCase", "dragon-Dragon-dragon-Dragon", Guessable},
        RuleCase{"SameLetter", "aaaaa-aaaaa-aaaaa-aaaaa", Guessable},
        RuleCase{"Alphabet", "abcde-fghij-klmno-pqrst", Guessable},
        RuleCase{"Dates", "14.07.1989-25/12/2001", Guessable},
        RuleCase{"NameAndBirthday", "Stephanie19890714", Guessable},
        RuleCase{"PhoneNumber", "+49 151 23456789", Guessable},
        RuleCase{"PopularEmojiInOrder", "😂❤️🤣👍😭🙏😘🥰😍😊🎉😁💕",
                 Guessable},
        // Words, names and passwords of the lists, in look-alike spelling too.
        RuleCase{"FamousPassphrase", "correcthorsebatterystaple", Guessable},
        RuleCase{"CommonPasswords", "iloveyou123456789", Guessable},
        RuleCase{"LookAlikeSpelling", "P@ssw0rd!Passw0rd", Guessable},
        RuleCase{"GermanWordAndYear", "Schmetterling2023!", Guessable},
        RuleCase{"FrenchWordsAndYear", "bonjourmonamour2020", Guessable},
        RuleCase{"ProgramName", "Zorvane-zorvane-2024", Guessable},
        RuleCase{"CarrierName", "kvarnholmen skiss 7", Guessable,
                 PasswordContext{.fileNames = {"Kvarnholmen-Skiss.jpg"}}},
        // A password anyone holding the file reads: held, or a few edits away.
        RuleCase{"HoldsTheReadablePassword", "tulip7 rose12 and more words",
                 "too easy to guess: it holds the password of the file's ordinary", ReadableOld},
        RuleCase{"NearTheReadablePassword", "uTlpi7Rose12!",
                 "too easy to guess: it is 2 changes away", ReadableOld},
        RuleCase{"ThreeChangesFromTheReadablePassword", "Tulip7Rse1x2!y",
                 "too easy to guess: it is 3 changes away", ReadableOld},
        RuleCase{"FiveChangesFromTheReadablePassword", "uTlpi7Rose12xyz", "", ReadableOld},
        // Accepted: random characters whose symbols are content, several unrelated words.
        RuleCase{"RandomPrintable", "Iq;t$?<)0;m_{{#|", ""},
        RuleCase{"RandomCharacters", "Gx8#mV2q!Lp9wZ", ""},
        RuleCase{"UnrelatedWords", "quartz ember 61 walrus tide", ""},
        RuleCase{"UnrelatedWordsOfAnotherScript", "кран сова мёд шторм", ""},
        RuleCase{"OtherCarrierName", "kvarnholmen skiss 7", "",
                 PasswordContext{.fileNames = {"cat.bmp"}}},
        RuleCase{"WithoutTheReadablePassword", "quartz ember 61 walrus tide", "", ReadableOld},
        // Length and characters.
        RuleCase{"TooShort", "x7#Kq!2z", "not 13 to 256 characters"},
        RuleCase{"ControlCharacter", "Gx8#mV2q!Lp9wZ\t", "the password contains"}),
    [](const auto& info) { return std::string(info.param.name); });

// Words of a list a passphrase is drawn from: every fourth word that the rule knows from
// a passphrase list alone, 1,337 words.
std::vector<std::string> PassphraseWords()
{
    std::ifstream lists(guessing::GuessingDataFolder() + "/words.txt");
    std::vector<std::string> words;
    std::size_t seen = 0;
    for (std::string line; std::getline(lists, line);) {
        const std::size_t tab = line.find('\t');
        if (line.substr(tab + 1, 2) == "d\t" && seen++ % 4 == 0) {
            words.push_back(line.substr(0, tab));
        }
    }
    return words;
}

// Random passwords of the kinds people are told to choose: hardly any may be refused.
TEST(SealedPasswordRule, AcceptsRandomPasswordsAndEveryGeneratedPassphrase)
{
    std::mt19937 random(20261213);
    const auto draw = [&random](std::string_view alphabet, std::size_t length) {
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text += alphabet[pick(random)];
        }
        return text;
    };
    std::string printable;
    for (char c = '!'; c <= '~'; ++c) {
        printable += c;
    }
    const std::string digits = "0123456789";
    const std::string lettersAndDigits =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::vector<std::string> words = PassphraseWords();
    ASSERT_GE(words.size(), 1200u);
    const auto phrase = [&] {
        std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
        std::string text;
        for (int i = 0; i < 5; ++i) {
            text += (i > 0 ? " " : "") + words[pick(random)];
        }
        return text;
    };

    struct Kind
    {
        const char* name;
        int count;
        std::function<std::string()> make;
    };
    const Kind kinds[] = {
        {"16 printable characters", 300, [&] { return draw(printable, 16); }},
        {"16 digits", 200, [&] { return draw(digits, 16); }},
        {"5 words of 1,337", 100, phrase},
        {"13 letters and digits", 200, [&] { return draw(lettersAndDigits, 13); }},
    };
    int drawn = 0;
    int refused = 0;
    for (const Kind& kind : kinds) {
        int refusedOfKind = 0;
        for (int i = 0; i < kind.count; ++i) {
            const std::string password = kind.make();
            const SealedPasswordVerdict verdict = AssessNewSealedPassword(password);
            if (!verdict.usable()) {
                ++refusedOfKind;
                std::cout << "[ refused  ] " << password << ": " << verdict.reason << "\n";
            }
        }
        std::cout << "[ accepted ] " << kind.count - refusedOfKind << " of " << kind.count << " "
                  << kind.name << "\n";
        drawn += kind.count;
        refused += refusedOfKind;
    }
    EXPECT_LE(refused * 100, drawn);

    int generatedRefused = 0;
    for (int i = 0; i < 300; ++i) {
        const auto passphrase = GeneratePassphrase();
        ASSERT_TRUE(passphrase);
        const SealedPasswordVerdict verdict = AssessNewSealedPassword(
            passphrase->text(), {.fileNames = {"notes.txt", "cat.bmp", "~cat.bmp"}});
        generatedRefused += verdict.usable() ? 0 : 1;
        EXPECT_TRUE(verdict.usable()) << passphrase->text() << ": " << verdict.reason;
    }
    std::cout << "[ accepted ] " << 300 - generatedRefused << " of 300 generated passphrases\n";
}

// Four groups of five from the 32 characters, all different.
TEST(GeneratedPassphrase, HasAHundredBitsInEasyGroups)
{
    ASSERT_EQ(PassphraseAlphabet.size(), 32u); // 5 bits a character, 20 characters
    EXPECT_EQ(PassphraseBits, 100);
    const std::regex form("[2-9a-km-np-z]{5}(-[2-9a-km-np-z]{5}){3}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const auto passphrase = GeneratePassphrase();
        ASSERT_TRUE(passphrase);
        const std::string text(passphrase->text());
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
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
            if (!entry.is_regular_file()) {
                continue;
            }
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
        EXPECT_FALSE(AssessNewSealedPassword(password).usable()) << password;
        // Nor does it pass in another case or with other separators.
        std::string changed(password);
        std::ranges::replace(changed, ' ', '_');
        std::ranges::transform(changed, changed.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_FALSE(AssessNewSealedPassword(changed + "!").usable()) << changed;
    }
}

// Lower case of the Latin, Greek and Cyrillic letters that the models fold.
TEST(GuardedCodePoints, FoldsCaseOfLatinGreekAndCyrillic)
{
    const std::pair<char32_t, char32_t> pairs[] = {{U'A', U'a'},           {U'\u00c9', U'\u00e9'},
                                                   {U'\u0141', U'\u0142'}, {U'\u03a3', U'\u03c3'},
                                                   {U'\u03c2', U'\u03c3'}, {U'\u0386', U'\u03ac'},
                                                   {U'\u041f', U'\u043f'}, {U'\u0401', U'\u0451'},
                                                   {U'7', U'7'},           {U'\u4e2d', U'\u4e2d'}};
    for (const auto& [upper, lower] : pairs) {
        EXPECT_EQ(FoldCase(upper), lower) << static_cast<std::uint32_t>(upper);
    }
    const auto broken = GuardedCodePoints::FromUtf8("\xff\xfe");
    ASSERT_TRUE(broken);
    EXPECT_EQ(std::u32string(broken->view().begin(), broken->view().end()), U"\ufffd\ufffd");
}

} // namespace
} // namespace zorvane
