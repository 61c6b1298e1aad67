// SPDX-License-Identifier: MIT
#include "engine/format/PasswordScramble.h"
#include "engine/format/SealedBlock.h"
#include "engine/zorvane/PasswordRules.h"

#include <gtest/gtest.h>

namespace zorvane::test {
namespace {

// The password whose scramble is `scrambled`: p[0] = s[0], p[i] = s[i-1] ^ s[i].
std::string Unscramble(std::string_view scrambled)
{
    std::string password(scrambled);
    for (std::size_t i = password.size(); i-- > 1;) {
        password[i] = static_cast<char>(scrambled[i] ^ scrambled[i - 1]);
    }
    return password;
}

// No accepted password (one without control characters) has the public key as its
// scramble, so a typed password can never open a sealed block's outer layer.
TEST(SealedBlockTest, NoTypedPasswordHasThePublicKeyAsItsScramble)
{
    for (const std::string_view password : {"a", "aa", "passw0rd", "pässwört ünd mehr", "x\x01y"}) {
        EXPECT_EQ(Unscramble(PasswordScramble(password)), password);
    }
    const std::string publicKeyPassword = Unscramble(SealedBlockKey());
    ASSERT_EQ(PasswordScramble(publicKeyPassword), SealedBlockKey());
    EXPECT_NE(publicKeyPassword.find('\0'), std::string::npos);
}

TEST(SealedBlockTest, PasswordLengthsCountCharacters)
{
    constexpr auto Sealed = NewPasswordRule::Sealed;
    const std::string longest(MaxSealedPasswordLength, 'x');
    const std::string longestWide = [] {
        std::string text;
        for (std::size_t i = 0; i < MaxSealedPasswordLength; ++i) {
            text += "\xc3\xa4"; // two bytes, one character
        }
        return text;
    }();
    EXPECT_FALSE(IsValidNewPasswordLength("four", Sealed));
    EXPECT_FALSE(IsValidNewPasswordLength("twelve chars", Sealed));
    EXPECT_FALSE(IsValidNewPasswordLength("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4",
                                          Sealed)); // 12 characters in 24 bytes
    EXPECT_TRUE(IsValidNewPasswordLength("thirteen char", Sealed));
    EXPECT_TRUE(IsValidNewPasswordLength(longest, Sealed));
    EXPECT_TRUE(IsValidNewPasswordLength(longestWide, Sealed));
    EXPECT_FALSE(IsValidNewPasswordLength(longest + "x", Sealed));
}

} // namespace
} // namespace zorvane::test
