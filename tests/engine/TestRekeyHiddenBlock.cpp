// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/zorvane/HideFormat.h"

#include <array>
#include <filesystem>
#include <sys/stat.h>

namespace zorvane::test {
namespace {

class RekeyHiddenBlockTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(4000, 30);
    const std::string secretBytes = PatternBytes(300 * 1024 + 17, 31); // over one buffer

    std::string hiddenCarrier(std::string_view password)
    {
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write("plan.txt", secretBytes);
        HideOrFail(secret, carrier, carrier, password, context());
        std::filesystem::remove(secret);
        return carrier;
    }

    // What hiding with `password` from scratch writes.
    std::string freshlyHidden(std::string_view password)
    {
        const std::string carrier = write("fresh.bmp", carrierBytes);
        const std::string secret = write("plan.txt", secretBytes);
        HideOrFail(secret, carrier, carrier, password, context());
        std::string bytes = ReadWholeFile(carrier);
        std::filesystem::remove(carrier);
        std::filesystem::remove(secret);
        return bytes;
    }
};

TEST_F(RekeyHiddenBlockTest, WritesWhatHidingWithTheNewPasswordWould)
{
    // Same length, shorter, longer, and the same password again.
    const std::array changes{
        std::pair{"passw0rd", "drow55ap"},
        std::pair{"abcdefghijkl", "vwxyz"},
        std::pair{"vwxyz", "abcdefghijkl"},
        std::pair{"passw0rd", "passw0rd"},
    };
    for (const auto& [oldPassword, newPassword] : changes) {
        SCOPED_TRACE(testing::Message() << oldPassword << " -> " << newPassword);
        const std::string carrier = hiddenCarrier(oldPassword);
        const auto header = ReadHideHeader(carrier, oldPassword, context());
        ASSERT_TRUE(header);

        ASSERT_TRUE(ChangeCarrierPassword(carrier, oldPassword, newPassword, context()));

        EXPECT_EQ(ReadWholeFile(carrier), freshlyHidden(newPassword));
        if (std::string_view(oldPassword) != newPassword) {
            EXPECT_FALSE(ReadHideHeader(carrier, oldPassword, context()));
        }
        const auto rekeyed = ReadHideHeader(carrier, newPassword, context());
        ASSERT_TRUE(rekeyed);
        ASSERT_TRUE(UnhideBesideCarrier(carrier, newPassword, context()));
        EXPECT_EQ(ReadWholeFile(file("!plan.txt")), secretBytes);
    }
}

TEST_F(RekeyHiddenBlockTest, LeavesTheCarrierAloneWithAWrongOldPassword)
{
    const std::string carrier = hiddenCarrier("passw0rd");
    const std::string before = ReadWholeFile(carrier);

    const auto rekeyed = ChangeCarrierPassword(carrier, "passw0rx", "newpass", context());
    ASSERT_FALSE(rekeyed);
    EXPECT_EQ(rekeyed.error().kind, ErrorKind::NotFound);
    EXPECT_EQ(ReadWholeFile(carrier), before);
}

TEST_F(RekeyHiddenBlockTest, ReplacesAReadOnlyCarrierKeepingItsMode)
{
    const std::string carrier = hiddenCarrier("passw0rd");
    ASSERT_EQ(::chmod(carrier.c_str(), 0444), 0);
    ASSERT_TRUE(ChangeCarrierPassword(carrier, "passw0rd", "newpass", context()));
    EXPECT_EQ(PermissionsOf(carrier), 0444U);
    EXPECT_TRUE(ReadHideHeader(carrier, "newpass", context()));
}

TEST_F(RekeyHiddenBlockTest, ChangesOnlyTheOuterOfNestedBlocks)
{
    const std::string carrier = hiddenCarrier("inner");
    const std::string outer = write("outer.txt", PatternBytes(50, 32));
    HideOrFail(outer, carrier, carrier, "outer", context());

    ASSERT_TRUE(ChangeCarrierPassword(carrier, "outer", "changed", context()));

    ASSERT_TRUE(CleanHiddenBlock(carrier, "changed", context()));
    const auto inner = ReadHideHeader(carrier, "inner", context());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->secretSize, secretBytes.size());
}

} // namespace
} // namespace zorvane::test
