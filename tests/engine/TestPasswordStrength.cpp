// SPDX-License-Identifier: MIT
#include "engine/password/PasswordStrength.h"
#include "engine/zorvane/GeneratedPassphrase.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

namespace zorvane {
namespace {

struct StrengthCase
{
    const char* name;
    std::string password;
    double atLeastBits;
    double belowBits;
    std::string parts; // as the refusal would say it
};

class PasswordStrengthTest : public testing::TestWithParam<StrengthCase>
{};

TEST_P(PasswordStrengthTest, EstimatesBitsAndSaysWhatMadeItGuessable)
{
    const StrengthCase& c = GetParam();
    const PasswordStrength strength = EstimatePasswordStrength(c.password);
    EXPECT_GE(strength.bits, c.atLeastBits);
    EXPECT_LT(strength.bits, c.belowBits);
    if (!c.parts.empty()) {
        EXPECT_EQ(strength.guessableParts, c.parts);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordStrengthTest,
    testing::Values(
        StrengthCase{"Repeated", "zzzzzzzzzzzzzzzz", 0, 20, "repeated characters"},
        StrengthCase{"CommonWordWithDigits", "strawberry582", 0, 40, "a common word with digits"},
        StrengthCase{"KeyboardWalk", "qazwsxedcrfvtgb", 0, 40,
                     "a common word with a keyboard pattern"},
        StrengthCase{"RepeatedWord", "monkeymonkeymonkey", 0, 20,
                     "a common word with a part repeated"},
        StrengthCase{"Sequence", "abcdefghijklmnop", 0, 20, "a sequence such as abc or 123"},
        StrengthCase{"UnrelatedWords", "marble kite 93 orbit fern", 60, 1000, ""},
        StrengthCase{"RandomCharacters", "Gx8#mV2q!Lp9wZ", 60, 1000, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Four groups of five from the 32 characters, all different, none guessable.
TEST(GeneratedPassphrase, HasAHundredBitsInEasyGroupsAndIsNeverWeak)
{
    ASSERT_EQ(PassphraseAlphabet.size(), 32u); // 5 bits a character, 20 characters
    const std::regex form("[2-9a-km-np-z]{5}(-[2-9a-km-np-z]{5}){3}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const auto passphrase = GeneratePassphrase();
        ASSERT_TRUE(passphrase);
        const std::string text(passphrase->text());
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        EXPECT_GE(EstimatePasswordStrength(text).bits, 60) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

} // namespace
} // namespace zorvane
