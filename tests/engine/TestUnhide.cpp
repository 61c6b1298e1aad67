// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/format/PasswordScramble.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/TargetNames.h"

#include <array>
#include <filesystem>
#include <sys/stat.h>

namespace zorvane::test {
namespace {

class UnhideTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(1000, 20);
    const std::string secretBytes = PatternBytes(300 * 1024, 21); // over one buffer

    // A carrier "cat.bmp" that hides "plan.txt" under `password`.
    std::string hiddenCarrier(std::string_view password)
    {
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write("plan.txt", secretBytes);
        HideOrFail(secret, carrier, carrier, password, context());
        std::filesystem::remove(secret);
        return carrier;
    }
};

TEST_F(UnhideTest, RoundTripGivesTheSecretBackAndLeavesTheCarrier)
{
    const std::string carrier = hiddenCarrier("passw0rd");
    const std::string before = ReadWholeFile(carrier);
    const std::string password = "passw0rd";

    const auto header = ReadHideHeader(carrier, password, context());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->secretName, "plan.txt");
    EXPECT_EQ(header->secretSize, secretBytes.size());

    const auto unhidden = UnhideBesideCarrier(carrier, password, context());
    ASSERT_TRUE(unhidden);
    EXPECT_EQ(*unhidden, file("!plan.txt"));
    EXPECT_EQ(ReadWholeFile(*unhidden), secretBytes);
    // Plain secret bytes: readable by the owner only.
    EXPECT_EQ(PermissionsOf(*unhidden), 0600U);
    EXPECT_EQ(ReadWholeFile(carrier), before);

    // Again, over the read-only result of the first time, which keeps its mode.
    ASSERT_EQ(::chmod(unhidden->c_str(), 0444), 0);
    ASSERT_TRUE(UnhideBesideCarrier(carrier, password, context()));
    EXPECT_EQ(ReadWholeFile(*unhidden), secretBytes);
    EXPECT_EQ(PermissionsOf(*unhidden), 0444U);
}

TEST_F(UnhideTest, FindsNoHeaderWithoutTheRightPasswordOrBlock)
{
    const std::string carrier = hiddenCarrier("passw0rd");
    const std::string before = ReadWholeFile(carrier);
    const std::string ordinary = write("dog.bmp", PatternBytes(5000, 22));
    const std::string tiny = write("tiny.bmp", PatternBytes(89, 23));

    const std::array cases{
        std::pair{carrier, std::string("passw0rx")}, // same length, another password
        std::pair{carrier, std::string("pass")},     // another length
        std::pair{ordinary, std::string("passw0rd")},
        std::pair{tiny, std::string("passw0rd")},
    };
    for (const auto& [path, password] : cases) {
        const auto header = ReadHideHeader(path, password, context());
        ASSERT_FALSE(header) << path << " " << password;
        EXPECT_EQ(header.error().kind, ErrorKind::NotFound);
        EXPECT_EQ(header.error().path, path);
    }
    EXPECT_EQ(ReadWholeFile(carrier), before);

    const auto missing = ReadHideHeader(file("missing.bmp"), "x", context());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Io);
    EXPECT_EQ(missing.error().path, file("missing.bmp"));
}

TEST_F(UnhideTest, ReportsCraftedHeadersAsDamagedAndWritesNothing)
{
    const std::string password = "passw0rd";
    const std::string key = PasswordScramble(password);
    const std::string secret = PatternBytes(13, 24);
    const std::string marker = "Zrv-HiddenBlock/Marker-v1";
    // The crafted file is 100 + 13 + 90 bytes: sizes up to 113 fit.
    for (const std::string& headerText : {
             marker + "*plan.txt*114*be encryt*", // larger than the file allows
             marker + "*plan.txt*1e3*be encryt*", // not a whole number
             marker + "*plan.txt",                // fields missing
             marker + "*..*13*be encryt*",        // would leave the carrier's folder
             marker + "*../../etc/passwd*13*",
         }) {
        SCOPED_TRACE(headerText);
        const std::string carrier =
            write("crafted.bmp", CraftTarget(carrierBytes.substr(0, 100), secret, headerText, key));
        const auto header = ReadHideHeader(carrier, password, context());
        ASSERT_FALSE(header);
        EXPECT_EQ(header.error().kind, ErrorKind::Damaged);
        EXPECT_EQ(header.error().path, carrier);
    }
    // The size may reach (file length - 90): the whole rest is the secret.
    const std::string carrier = write(
        "crafted.bmp", CraftTarget(carrierBytes.substr(0, 100), secret, marker + "*all*113*", key));
    const auto header = ReadHideHeader(carrier, password, context());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->secretSize, 113U);
}

TEST_F(UnhideTest, NeverReplacesTheCarrierItself)
{
    // A secret named "x" hidden in a carrier named "!x" would unhide over the carrier.
    const std::string secret = write("x", PatternBytes(13, 25));
    const std::string carrier = write("!x", carrierBytes);
    HideOrFail(secret, carrier, carrier, "passw0rd", context());
    const std::string before = ReadWholeFile(carrier);
    const std::string password = "passw0rd";

    const auto header = ReadHideHeader(carrier, password, context());
    ASSERT_TRUE(header);
    const auto unhidden = UnhideBesideCarrier(carrier, password, context());
    ASSERT_FALSE(unhidden);
    EXPECT_EQ(unhidden.error().kind, ErrorKind::Refused);
    EXPECT_EQ(ReadWholeFile(carrier), before);
}

TEST_F(UnhideTest, NamesTheFileBesideTheCarrier)
{
    EXPECT_EQ(UnhiddenFilePath("/home/ann/pics/cat.bmp", "plan.doc"), "/home/ann/pics/!plan.doc");
    EXPECT_EQ(UnhiddenFilePath("/cat.bmp", "plan.doc"), "/!plan.doc");
    EXPECT_EQ(UnhiddenFilePath("cat.bmp", "plan.doc"), "!plan.doc");
    EXPECT_EQ(UnhiddenFilePath("pics/cat.bmp", " plan.doc "), "pics/! plan.doc ");
}

TEST_F(UnhideTest, NestedBlocksComeOffOutsideFirst)
{
    const std::string original = write("cat.bmp", carrierBytes);
    const std::string inner = write("inner.txt", PatternBytes(20, 26));
    const std::string outer = write("outer.txt", PatternBytes(30, 27));
    const std::string carrier = file("~cat.bmp");
    HideOrFail(inner, original, carrier, "first", context());
    HideOrFail(outer, carrier, carrier, "second!", context());

    const auto outerHeader = ReadHideHeader(carrier, "second!", context());
    ASSERT_TRUE(outerHeader);
    EXPECT_EQ(outerHeader->secretName, "outer.txt");
    ASSERT_TRUE(UnhideBesideCarrier(carrier, "second!", context()));
    EXPECT_EQ(ReadWholeFile(file("!outer.txt")), ReadWholeFile(outer));
    EXPECT_FALSE(ReadHideHeader(carrier, "first", context()));

    ASSERT_TRUE(CleanHiddenBlock(carrier, "second!", context()));
    const auto innerHeader = ReadHideHeader(carrier, "first", context());
    ASSERT_TRUE(innerHeader);
    ASSERT_TRUE(UnhideBesideCarrier(carrier, "first", context()));
    EXPECT_EQ(ReadWholeFile(file("!inner.txt")), ReadWholeFile(inner));
    ASSERT_TRUE(CleanHiddenBlock(carrier, "first", context()));
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

} // namespace
} // namespace zorvane::test
