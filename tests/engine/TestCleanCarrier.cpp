// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/PermissionChecks.h"

#include <array>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::test {
namespace {

class CleanCarrierTest : public EngineTest
{
protected:
    const std::string carrierBytes = PatternBytes(300 * 1024 + 3, 40); // over one buffer
    const std::string password = "passw0rd";

    std::string hiddenCarrier()
    {
        const std::string carrier = write("cat.bmp", carrierBytes);
        const std::string secret = write("plan.txt", PatternBytes(13, 41));
        HideOrFail(secret, carrier, carrier, password, context());
        return carrier;
    }
};

TEST_F(CleanCarrierTest, RestoresTheCarrierByteForByteOnce)
{
    const std::string carrier = hiddenCarrier();
    ASSERT_EQ(::chmod(carrier.c_str(), 0444), 0);
    const auto header = ReadHideHeader(carrier, password, context());
    ASSERT_TRUE(header);

    ASSERT_TRUE(CleanHiddenBlock(carrier, password, context()));

    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
    EXPECT_EQ(PermissionsOf(carrier), 0444U);
    const auto again = ReadHideHeader(carrier, password, context());
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, ErrorKind::NotFound);
}

TEST_F(CleanCarrierTest, CleansWithThePasswordOfTheLastChange)
{
    const std::string carrier = hiddenCarrier();
    ASSERT_TRUE(ChangeCarrierPassword(carrier, password, "another1", context()));
    const auto header = ReadHideHeader(carrier, "another1", context());
    ASSERT_TRUE(header);
    ASSERT_TRUE(CleanHiddenBlock(carrier, "another1", context()));
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

ino_t InodeOf(const std::string& path)
{
    struct stat status
    {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

// Clean cuts the file short where it may write it, so that the file stays itself under
// every name; a read-only file in a writable folder is replaced as before, which other
// names of it would not see.
TEST_F(CleanCarrierTest, CutsInPlaceWhereItMayWriteAndReplacesOnlyAReadOnlyFile)
{
    struct Case
    {
        std::string_view name;
        mode_t mode;
        bool hardLinked;
        enum
        {
            CutInPlace,
            Replaced,
            Refused
        } outcome;
    };
    const std::array cases{
        Case{"writable", 0640, false, Case::CutInPlace},
        Case{"hard-linked", 0640, true, Case::CutInPlace},
        Case{"read-only in a writable folder", 0444, false, Case::Replaced},
        Case{"read-only and hard-linked", 0444, true, Case::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string carrier = hiddenCarrier();
        const std::string otherName = file("other-name.bmp");
        if (c.hardLinked) {
            ASSERT_EQ(::link(carrier.c_str(), otherName.c_str()), 0);
        }
        ASSERT_EQ(::chmod(carrier.c_str(), c.mode), 0);
        const std::string before = ReadWholeFile(carrier);
        const ino_t inode = InodeOf(carrier);

        Status cleaned;
        {
            const zorvane::test::PermissionChecks asAnyUser;
            auto opened = HiddenCarrier::Open(carrier, Guarded(password), context());
            ASSERT_TRUE(opened) << opened.error().message();
            cleaned = opened->clean(context());
        }

        if (c.outcome == Case::Refused) {
            ASSERT_FALSE(cleaned);
            EXPECT_EQ(cleaned.error().kind, ErrorKind::Refused);
            EXPECT_NE(cleaned.error().reason.find("hard links"), std::string::npos);
            EXPECT_EQ(ReadWholeFile(carrier), before);
        } else {
            ASSERT_TRUE(cleaned) << cleaned.error().message();
            EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
            EXPECT_EQ(PermissionsOf(carrier), c.mode);
            EXPECT_EQ(InodeOf(carrier) == inode, c.outcome == Case::CutInPlace);
        }
        if (c.hardLinked) {
            EXPECT_EQ(ReadWholeFile(otherName), ReadWholeFile(carrier));
            ASSERT_EQ(::unlink(otherName.c_str()), 0);
        }
        ASSERT_EQ(::chmod(carrier.c_str(), 0640), 0);
    }
}

// Cutting writes no byte, so a full disk does not stop it, and it happens once.
TEST_F(CleanCarrierTest, CuttingNeedsNoRoomAndIsDoneOnce)
{
    const std::string carrier = hiddenCarrier();
    const FailWritesAfter full(0);
    auto opened = HiddenCarrier::Open(carrier, Guarded(password), context());
    ASSERT_TRUE(opened);

    ASSERT_TRUE(opened->clean(context()));
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
    const Status again = opened->clean(context());
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, ErrorKind::Refused);
    EXPECT_EQ(ReadWholeFile(carrier), carrierBytes);
}

} // namespace
} // namespace zorvane::test
