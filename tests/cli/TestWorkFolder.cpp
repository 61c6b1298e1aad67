// SPDX-License-Identifier: MIT
#include "WorkFolder.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace zorvane::cli {
namespace {

using test::TempFolder;

mode_t Rights(const std::string& path)
{
    struct stat info = {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Sets the variables the default folder is derived from, and puts them back.
class WorkFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        }
    }
    static void Use(const char* home, const char* dataHome)
    {
        home ? setenv("HOME", home, 1) : unsetenv("HOME");
        dataHome ? setenv("XDG_DATA_HOME", dataHome, 1) : unsetenv("XDG_DATA_HOME");
    }

    TempFolder root;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

bool Exists(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0;
}

TEST_F(WorkFolderTest, DefaultFolderIsCreatedPrivateOnlyWhenAskedFor)
{
    Use(root.path().c_str(), nullptr);
    const auto folder = PrepareWorkFolder(std::nullopt);
    ASSERT_TRUE(folder) << folder.error().message;
    EXPECT_EQ(*folder, root.path() + "/.local/share/zorvane/");
    EXPECT_FALSE(Exists(root.path() + "/.local")) << "finding the folder creates nothing";
    ASSERT_TRUE(CreateWorkFolder(*folder));
    EXPECT_EQ(Rights(*folder), 0700u);
    EXPECT_EQ(Rights(root.path() + "/.local"), 0700u);

    // XDG_DATA_HOME wins over HOME; a relative value is not valid and is ignored.
    Use(root.path().c_str(), (root.path() + "/data").c_str());
    EXPECT_EQ(PrepareWorkFolder(std::nullopt).value(), root.path() + "/data/zorvane/");
    Use(root.path().c_str(), "relative/data");
    EXPECT_EQ(PrepareWorkFolder(std::nullopt).value(), root.path() + "/.local/share/zorvane/");

    Use(nullptr, nullptr);
    const auto nowhere = PrepareWorkFolder(std::nullopt);
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().code, ExitCode::FileError);

    const auto underAFile = CreateWorkFolder(root.write("file", "x") + "/inside");
    ASSERT_FALSE(underAFile);
    EXPECT_EQ(underAFile.error().code, ExitCode::FileError);
}

TEST_F(WorkFolderTest, OpenDefaultFolderIsTightenedButAGivenOneIsLeftAlone)
{
    Use(root.path().c_str(), nullptr);
    const std::string appFolder = root.makeFolder(".local/share/zorvane");
    ::chmod(appFolder.c_str(), 0755);
    ASSERT_TRUE(PrepareWorkFolder(std::nullopt));
    EXPECT_EQ(Rights(appFolder), 0700u);

    // A shared folder such as /tmp must never lose its rights.
    const std::string shared = root.makeFolder("shared");
    ::chmod(shared.c_str(), 0777);
    EXPECT_EQ(PrepareWorkFolder(shared).value(), shared + "/");
    EXPECT_EQ(Rights(shared), 0777u);

    const auto notAFolder = PrepareWorkFolder(root.write("file", "x"));
    ASSERT_FALSE(notAFolder);
    EXPECT_EQ(notAFolder.error().code, ExitCode::FileError);
}

} // namespace
} // namespace zorvane::cli
