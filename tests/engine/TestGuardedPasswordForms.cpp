// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/format/PasswordScramble.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"

#include <filesystem>

namespace zorvane::test {
namespace {

using namespace std::string_literals;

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

// Both front ends hand the engine the typed password in guarded memory; the engine
// makes the ordinary format's scramble from it and gives Argon2id its own bytes. A file
// hidden so, in either format, must unhide and change through the same password, and a
// password's bytes beyond ASCII must reach the key unchanged.
class GuardedPasswordFormsTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(3000, 60);
    const std::string secretBytes = PatternBytes(70 * 1024 + 5, 61);

    void expectUnhides(const std::string& carrier, std::string_view password)
    {
        auto opened = HiddenCarrier::Open(carrier, Guarded(password), context());
        ASSERT_TRUE(opened) << opened.error().message();
        const auto unhidden = opened->unhide(context());
        ASSERT_TRUE(unhidden) << unhidden.error().message();
        EXPECT_EQ(ReadWholeFile(*unhidden), secretBytes);
        std::filesystem::remove(*unhidden);
    }
};

TEST_F(GuardedPasswordFormsTest, HidesUnhidesAndChangesThroughTheGuardedPassword)
{
    const std::string oldPassword = "first long p\xC3\xA4ssphrase 7";
    const std::string newPassword = "second long passphrase 9";
    for (const bool seal : {false, true}) {
        SCOPED_TRACE(seal ? "sealed" : "ordinary");
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write("plan.txt", secretBytes);
        const auto hidden = seal ? HideFormat::Sealed().hideFile(secret, carrier, carrier,
                                                                 Guarded(oldPassword), context())
                                 : HideFormat::Ordinary().hideFile(secret, carrier, carrier,
                                                                   Guarded(oldPassword), context());
        ASSERT_TRUE(hidden) << hidden.error().message();
        std::filesystem::remove(secret);
        if (!seal) {
            // The ordinary block is enciphered under the scramble of the very bytes typed.
            EXPECT_EQ(XorReference(ReadWholeFile(carrier).substr(carrierBytes.size(), 64),
                                   PasswordScramble(oldPassword)),
                      secretBytes.substr(0, 64));
        }
        expectUnhides(carrier, oldPassword);

        auto opened = HiddenCarrier::Open(carrier, Guarded(oldPassword), context());
        ASSERT_TRUE(opened);
        ASSERT_TRUE(opened->changePassword(Guarded(newPassword), context()));
        expectUnhides(carrier, newPassword);
        const auto withOld = HiddenCarrier::Open(carrier, Guarded(oldPassword), context());
        ASSERT_FALSE(withOld);
        EXPECT_EQ(withOld.error().kind, ErrorKind::NotFound);
    }
}

TEST_F(GuardedPasswordFormsTest, EmptyPasswordIsRefusedBeforeAnythingIsWritten)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secret = write("plan.txt", secretBytes);
    const auto hidden =
        HideFormat::Ordinary().hideFile(secret, carrier, carrier, Guarded(""), context());
    ASSERT_FALSE(hidden);
    EXPECT_EQ(hidden.error().kind, ErrorKind::Refused);
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

} // namespace
} // namespace zorvane::test
