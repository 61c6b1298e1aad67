// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/format/PasswordScramble.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/Hide.h"

#include <filesystem>

namespace zorvane::test {
namespace {

using namespace std::string_literals;

GuardedPassword Guarded(std::string_view text)
{
    auto password = GuardedPassword::Copy(text);
    EXPECT_TRUE(password);
    return std::move(*password);
}

TEST(GuardedPasswordScramble, IsTheScrambleOfTheSameBytes)
{
    for (const std::string& password :
         {"x"s, "abc"s, "aab"s, "\xC3\xA9t\xC3\xA9"s, "passw0rd"s, std::string(256, 'q')}) {
        SCOPED_TRACE(password);
        const auto scrambled = GuardedPasswordScramble(Guarded(password));
        ASSERT_TRUE(scrambled);
        EXPECT_EQ(scrambled->view(), PasswordScramble(password));
    }
}

// The command line hands the engine the password and the desktop program its
// scramble; a file either one writes must open, change and unhide through the other.
class GuardedPasswordFormsTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(3000, 60);
    const std::string secretBytes = PatternBytes(70 * 1024 + 5, 61);

    [[nodiscard]] EngineContext fastContext() const
    {
        EngineContext fast = context();
        fast.testSealingLimits = LowestSealingLimits;
        return fast;
    }

    // Unhides through the scramble form, or the password form when `guarded`.
    void expectUnhides(const std::string& carrier, std::string_view password, bool guarded)
    {
        auto opened = guarded
                          ? HiddenCarrier::Open(carrier, Guarded(password), fastContext())
                          : HiddenCarrier::Open(carrier, PasswordScramble(password), fastContext());
        ASSERT_TRUE(opened) << opened.error().message();
        const auto unhidden = opened->unhide(fastContext());
        ASSERT_TRUE(unhidden) << unhidden.error().message();
        EXPECT_EQ(ReadWholeFile(*unhidden), secretBytes);
        std::filesystem::remove(*unhidden);
    }
};

TEST_F(GuardedPasswordFormsTest, EachFormReadsAndChangesWhatTheOtherWrote)
{
    const std::string oldPassword = "first long passphrase 7";
    const std::string newPassword = "second long passphrase 9";
    for (const bool seal : {false, true}) {
        for (const bool guardedWrites : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (seal ? "sealed" : "ordinary")
                         << (guardedWrites ? ", password form hides" : ", scramble form hides"));
            const std::string carrier = write("cat.bmp", carrierBytes);
            const std::string secret = write("plan.txt", secretBytes);
            const auto hidden =
                guardedWrites
                    ? (seal ? HideSealedSecret(secret, carrier, carrier, Guarded(oldPassword),
                                               fastContext())
                            : HideSecret(secret, carrier, carrier, Guarded(oldPassword),
                                         fastContext()))
                    : (seal ? HideSealedSecret(secret, carrier, carrier,
                                               PasswordScramble(oldPassword), fastContext())
                            : HideSecret(secret, carrier, carrier, PasswordScramble(oldPassword),
                                         fastContext()));
            ASSERT_TRUE(hidden) << hidden.error().message();
            std::filesystem::remove(secret);
            expectUnhides(carrier, oldPassword, !guardedWrites);

            auto opened = HiddenCarrier::Open(carrier, Guarded(oldPassword), fastContext());
            ASSERT_TRUE(opened);
            ASSERT_TRUE(opened->changePassword(Guarded(newPassword), fastContext()));
            expectUnhides(carrier, newPassword, false);
            expectUnhides(carrier, newPassword, true);
            const auto withOld = HiddenCarrier::Open(carrier, Guarded(oldPassword), fastContext());
            ASSERT_FALSE(withOld);
            EXPECT_EQ(withOld.error().kind, ErrorKind::NotFound);
        }
    }
}

TEST_F(GuardedPasswordFormsTest, EmptyPasswordIsRefusedBeforeAnythingIsWritten)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secret = write("plan.txt", secretBytes);
    const auto hidden = HideSecret(secret, carrier, carrier, Guarded(""), fastContext());
    ASSERT_FALSE(hidden);
    EXPECT_EQ(hidden.error().kind, ErrorKind::Refused);
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

} // namespace
} // namespace zorvane::test
