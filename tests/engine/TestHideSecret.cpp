// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/format/PasswordScramble.h"
#include "engine/zorvane/HideFormat.h"

#include <sys/stat.h>

namespace zorvane::test {
namespace {

class HideSecretTest : public EngineTest
{
protected:
    const std::string password = "passw0rd";
    const std::string key = PasswordScramble(password);
    const std::string carrierBytes = PatternBytes(100, 10);
    const std::string secretBytes = PatternBytes(13, 11);
};

TEST_F(HideSecretTest, WritesCarrierEncipheredSecretAndHeader)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secret = write("plan.txt", secretBytes);
    const std::string target = file("~cat.bmp");

    ASSERT_TRUE(
        HideFormat::Ordinary().hideFile(secret, carrier, target, Guarded(password), context()));

    const std::string written = ReadWholeFile(target);
    ASSERT_EQ(written.size(), 203U);
    EXPECT_EQ(written.substr(0, 100), carrierBytes);
    EXPECT_EQ(written.substr(100, 13), XorReference(secretBytes, key));
    const std::string expectedHeader =
        "Zrv-HiddenBlock/Marker-v1*plan.txt*13*be encryt*" + std::string(40, '\0') + "\r\n";
    ASSERT_EQ(expectedHeader.size(), 90U);
    EXPECT_EQ(XorReference(written.substr(113), key), expectedHeader);
    // The inputs are only read.
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
    EXPECT_EQ(ReadWholeFile(secret), secretBytes);
    EXPECT_EQ(PermissionsOf(target), NewFilePermissions());
}

TEST_F(HideSecretTest, TargetMayBeTheCarrierOrTheSecret)
{
    for (const bool overCarrier : {true, false}) {
        SCOPED_TRACE(overCarrier ? "target is the carrier" : "target is the secret");
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write("plan.txt", secretBytes);
        const std::string target = overCarrier ? carrier : secret;

        ASSERT_TRUE(
            HideFormat::Ordinary().hideFile(secret, carrier, target, Guarded(password), context()));

        const std::string written = ReadWholeFile(target);
        ASSERT_EQ(written.size(), 203U);
        EXPECT_EQ(written.substr(0, 100), carrierBytes);
        EXPECT_EQ(written.substr(100, 13), XorReference(secretBytes, key));
    }
}

TEST_F(HideSecretTest, ReplacesAReadOnlyTargetKeepingItsMode)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secret = write("plan.txt", secretBytes);
    const std::string target = write("~cat.bmp", "an older target");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);

    ASSERT_TRUE(
        HideFormat::Ordinary().hideFile(secret, carrier, target, Guarded(password), context()));

    EXPECT_EQ(ReadWholeFile(target).size(), 203U);
    EXPECT_EQ(PermissionsOf(target), 0444U);
}

TEST_F(HideSecretTest, RefusesBeforeAnyWork)
{
    struct Case
    {
        std::string secretName;
        std::string password;
        ErrorKind kind;
    };
    const Case cases[] = {
        {"star*name.txt", password, ErrorKind::Refused},
        {"back\\slash.txt", password, ErrorKind::Refused},
        {"line\nbreak.txt", password, ErrorKind::Refused},
        {std::string(49, 'n'), password, ErrorKind::Refused}, // 49 + "13" > 50 bytes
        {"plan.txt", "", ErrorKind::Refused},
    };
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string target = file("~cat.bmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secretName);
        const std::string secret = write(c.secretName, secretBytes);
        const auto hidden = HideFormat::Ordinary().hideFile(secret, carrier, target,
                                                            Guarded(c.password), context());
        ASSERT_FALSE(hidden);
        EXPECT_EQ(hidden.error().kind, c.kind);
        EXPECT_FALSE(hidden.error().message().empty());
        EXPECT_FALSE(Exists(target));
        if (!c.password.empty()) {
            EXPECT_EQ(HideFormat::Ordinary().openSecret(secret).error().kind, c.kind);
        }
    }
    // A name of 48 bytes fits with its two size digits.
    const auto fits = HideFormat::Ordinary().openSecret(write(std::string(48, 'n'), secretBytes));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->input.size, 13U);
}

TEST_F(HideSecretTest, ReportsInputsThatCannotBeRead)
{
    const std::string carrier = write("cat.bmp", carrierBytes);
    const std::string secret = write("plan.txt", secretBytes);
    const std::string target = file("~cat.bmp");

    const auto noCarrier = HideFormat::Ordinary().hideFile(secret, file("gone.bmp"), target,
                                                           Guarded(password), context());
    ASSERT_FALSE(noCarrier);
    EXPECT_EQ(noCarrier.error().kind, ErrorKind::Io);
    EXPECT_EQ(noCarrier.error().path, file("gone.bmp"));

    const auto folderAsSecret =
        HideFormat::Ordinary().hideFile(folder(), carrier, target, Guarded(password), context());
    ASSERT_FALSE(folderAsSecret);
    EXPECT_EQ(folderAsSecret.error().kind, ErrorKind::Refused);

    const auto noTargetFolder = HideFormat::Ordinary().hideFile(
        secret, carrier, file("missing/~cat.bmp"), Guarded(password), context());
    ASSERT_FALSE(noTargetFolder);
    EXPECT_EQ(noTargetFolder.error().kind, ErrorKind::Io);
    EXPECT_EQ(noTargetFolder.error().path, file("missing/~cat.bmp"));
}

} // namespace
} // namespace zorvane::test
