// SPDX-License-Identifier: MIT
#include "EngineTest.h"
#include "engine/FileSplicing.h"
#include "tests/support/LockedFolder.h"

#include <array>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::test {
namespace {

class FileSplicingTest : public EngineTest
{};

TEST_F(FileSplicingTest, JoinFilesWritesOneFileAfterTheOther)
{
    const std::string first = PatternBytes(100, 1);
    const std::string second = PatternBytes(13, 2);
    const std::string big = PatternBytes(300 * 1024, 3); // more than one buffer
    const std::string empty;
    for (const auto& [a, b] : {std::pair{&first, &second}, std::pair{&big, &first},
                               std::pair{&first, &empty}, std::pair{&empty, &empty}}) {
        const std::string output = file("joined.bin");
        ASSERT_TRUE(JoinFiles(write("a.bin", *a), write("b.bin", *b), output, context()));
        EXPECT_EQ(ReadWholeFile(output), *a + *b);
        std::filesystem::remove(output);
    }
}

TEST_F(FileSplicingTest, SplitFileCutsTailAndOptionallyHead)
{
    struct Case
    {
        std::size_t length;
        std::uint64_t n;
        int mode;
    };
    const std::array cases{
        Case{203, 90, 1},        // tail only: no head file appears
        Case{203, 90, 2},        // head of 113 bytes
        Case{203, 203, 2},       // the whole file is the tail, the head is empty
        Case{203, 2, 2},         // a piece shorter than 3 bytes is copied whole
        Case{203, 0, 2},         // an empty tail
        Case{600 * 1024, 90, 2}, // pieces over several buffers
        Case{600 * 1024, 300 * 1024, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.n << " " << c.mode);
        const std::string bytes = PatternBytes(c.length, 4);
        const std::string source = write("source.bin", bytes);
        const std::string head = file("head.bin");
        const std::string tail = file("tail.bin");
        ASSERT_TRUE(SplitFile(source, head, tail, c.n, c.mode, context()));
        EXPECT_EQ(ReadWholeFile(tail), bytes.substr(c.length - c.n));
        if (c.mode == 2) {
            EXPECT_EQ(ReadWholeFile(head), bytes.substr(0, c.length - c.n));
        } else {
            EXPECT_FALSE(Exists(head));
        }
        std::filesystem::remove(head);
        std::filesystem::remove(tail);
    }
}

TEST_F(FileSplicingTest, SplitFileRefusesATailLongerThanTheFile)
{
    const std::string source = write("source.bin", PatternBytes(89, 5));
    const auto split = SplitFile(source, file("head.bin"), file("tail.bin"), 90, 2, context());
    ASSERT_FALSE(split);
    EXPECT_EQ(split.error().kind, ErrorKind::Damaged);
    EXPECT_FALSE(Exists(file("head.bin")));
    EXPECT_FALSE(Exists(file("tail.bin")));
}

TEST_F(FileSplicingTest, DeleteIfExistsRemovesFilesAndLinksOnly)
{
    const std::string readOnly = write("read-only.bin", "x");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0400), 0);
    ASSERT_TRUE(DeleteIfExists(readOnly));
    EXPECT_FALSE(Exists(readOnly));

    EXPECT_TRUE(DeleteIfExists(file("never-there.bin")));

    const std::string folder = file("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    EXPECT_TRUE(DeleteIfExists(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // The link goes, never what it points at.
    const std::string target = write("target.bin", "kept");
    const std::string link = file("link.bin");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(DeleteIfExists(link));
    EXPECT_FALSE(Exists(link));
    EXPECT_EQ(ReadWholeFile(target), "kept");
}

TEST_F(FileSplicingTest, DeleteIfExistsReportsAFileItCannotRemove)
{
    const std::string stuck = write("stuck.bin", "x");
    std::optional<zorvane::testsupport::LockedFolder> locked(std::in_place, folder());
    if (!locked->locked()) {
        GTEST_SKIP() << "no way to make a folder refuse removals here";
    }
    const auto deleted = DeleteIfExists(stuck);
    locked.reset();
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.error().kind, ErrorKind::Io);
    EXPECT_EQ(deleted.error().path, stuck);
}

} // namespace
} // namespace zorvane::test
