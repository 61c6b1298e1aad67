#include "EngineTest.h"
#include "engine/Operations.h"
#include "engine/PayloadCipher.h"

#include <sys/stat.h>

namespace zorvane::test {
namespace {

class CleanCarrierTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(300 * 1024 + 3, 40); // over one buffer
    const std::string key = PasswordScramble("passw0rd");

    std::string hiddenCarrier()
    {
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write("plan.txt", PatternBytes(13, 41));
        HideOrFail(secret, carrier, carrier, "passw0rd", context());
        return carrier;
    }
};

TEST_F(CleanCarrierTest, RestoresTheCarrierByteForByteOnce)
{
    const std::string carrier = hiddenCarrier();
    ASSERT_EQ(::chmod(carrier.c_str(), 0444), 0);
    const auto header = ReadHideHeader(carrier, key, context());
    ASSERT_TRUE(header);

    ASSERT_TRUE(CleanCarrier(carrier, key, header->secretSize, context()));

    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
    EXPECT_EQ(PermissionsOf(carrier), 0444U);
    const auto again = ReadHideHeader(carrier, key, context());
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, ErrorKind::NotFound);
}

TEST_F(CleanCarrierTest, RefusesASizeTheHeaderDoesNotSay)
{
    const std::string carrier = hiddenCarrier();
    const std::string before = ReadWholeFile(carrier);

    const auto cleaned = CleanCarrier(carrier, key, before.size() - 89, context());
    ASSERT_FALSE(cleaned);
    EXPECT_EQ(cleaned.error().kind, ErrorKind::Refused);
    EXPECT_EQ(cleaned.error().path, carrier);
    EXPECT_EQ(ReadWholeFile(carrier), before);
}

TEST_F(CleanCarrierTest, CleansWithThePasswordOfTheLastChange)
{
    const std::string carrier = hiddenCarrier();
    ASSERT_TRUE(RekeyHiddenBlock(carrier, key, PasswordScramble("another1"), 13, context()));
    const auto header = ReadHideHeader(carrier, PasswordScramble("another1"), context());
    ASSERT_TRUE(header);
    ASSERT_TRUE(CleanCarrier(carrier, PasswordScramble("another1"), header->secretSize, context()));
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

} // namespace
} // namespace zorvane::test
