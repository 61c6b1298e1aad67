// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/SecretInput.h"

#include <optional>

namespace zorvane::test {
namespace {

class HideFormatTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(3000, 70);
    const std::string secretBytes = PatternBytes(20 * 1024 + 3, 71);

    [[nodiscard]] static GuardedPassword Guarded(std::string_view text)
    {
        auto password = GuardedPassword::Copy(text);
        EXPECT_TRUE(password);
        return std::move(*password);
    }
};

// What a front end asks of the format it chose, and what the opened carrier says back:
// the two must agree, or a new password would be held to the other format's rule.
TEST_F(HideFormatTest, TheOpenedCarrierTellsTheFormatItWasHiddenIn)
{
    struct Case
    {
        HideFormat format;
        NewPasswordRule rule;
        bool passwordReadable;
    };
    const Case cases[] = {
        {HideFormat::Ordinary(), NewPasswordRule::Ordinary, true},
        {HideFormat::Sealed(), NewPasswordRule::Sealed, false},
    };
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secretPath = write("plan.txt", secretBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.seals() ? "sealed" : "ordinary");
        EXPECT_EQ(c.format.newPasswordRule(), c.rule);
        EXPECT_EQ(c.format.keepsPasswordReadable(), c.passwordReadable);

        auto secret = c.format.openSecret(secretPath);
        ASSERT_TRUE(secret);
        EXPECT_EQ(secret->name, "plan.txt");
        EXPECT_EQ(secret->input.size, secretBytes.size());
        const std::string target = file("~cat.bmp");
        const GuardedPassword password = Guarded("a long enough passphrase");
        ASSERT_TRUE(c.format.hide(*secret, carrier, target, password, context()));

        auto opened = HiddenCarrier::Open(target, password, context());
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->format(), c.format);
        EXPECT_EQ(opened->info().sealed, c.format.seals());
        EXPECT_EQ(opened->info().sealingLimits.has_value(), c.format.seals());
        EXPECT_EQ(opened->info().secretName, "plan.txt");
        EXPECT_EQ(opened->info().secretSize, secretBytes.size());
        const auto unhidden = opened->unhide(context());
        ASSERT_TRUE(unhidden);
        EXPECT_EQ(ReadWholeFile(*unhidden), secretBytes);
    }
}

// A name is checked once, when the secret is taken, by the rules of the chosen format;
// the refusal names the name, as the user typed it.
TEST_F(HideFormatTest, TakesASecretOnlyUnderANameItsFormatCanStore)
{
    struct Case
    {
        HideFormat format;
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {HideFormat::Ordinary(), "plan.txt", true},
        {HideFormat::Sealed(), "plan.txt", true},
        {HideFormat::Ordinary(), "a*b", false},
        {HideFormat::Sealed(), "a*b", false},
        // 49 bytes and five size digits overflow the ordinary header's 50 bytes.
        {HideFormat::Ordinary(), std::string(49, 'n'), false},
        {HideFormat::Sealed(), std::string(49, 'n'), true},
        {HideFormat::Sealed(), std::string(254, 'n'), true},
        {HideFormat::Sealed(), std::string(255, 'n'), false},
    };
    const std::string secretPath = write("piped", secretBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = OpenSecretInput(secretPath);
        ASSERT_TRUE(input);
        const auto taken = c.format.takeSecret(std::move(*input), c.name);
        ASSERT_EQ(taken.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(taken.error().kind, ErrorKind::Refused);
            EXPECT_TRUE(taken.error().message().starts_with("Cannot hide \"" + c.name + "\": "));
        }
    }
}

TEST_F(HideFormatTest, RefusesAnEmptyPasswordAndWritesNothing)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secretPath = write("plan.txt", secretBytes);
    for (const HideFormat format : {HideFormat::Ordinary(), HideFormat::Sealed()}) {
        auto secret = format.openSecret(secretPath);
        ASSERT_TRUE(secret);
        const auto hidden = format.hide(*secret, carrier, file("~cat.bmp"), Guarded(""), context());
        ASSERT_FALSE(hidden);
        EXPECT_EQ(hidden.error().kind, ErrorKind::Refused);
        EXPECT_FALSE(Exists(file("~cat.bmp")));
    }
}

} // namespace
} // namespace zorvane::test
