// SPDX-License-Identifier: MIT
#include "settings/AppSettings.h"
#include "settings/IniSettings.h"
#include "settings/LastFolderRule.h"
#include "settings/StartupSettings.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zorvane::test {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test
{
protected:
    [[nodiscard]] std::string path() const { return m_folder.file("zorvane.ini"); }
    [[nodiscard]] const std::string& folder() const { return m_folder.path(); }

    void write(const std::string& contents) const { m_folder.write("zorvane.ini", contents); }

    // The file's bytes; empty when there is none.
    [[nodiscard]] std::string contents() const
    {
        return fs::exists(path()) ? ReadWholeFile(path()) : std::string();
    }

    [[nodiscard]] std::string read(const char* section, const char* key) const
    {
        return IniSettings::ReadSetting(path(), section, key);
    }

    // Regular files in the folder, hidden ones included.
    [[nodiscard]] std::vector<std::string> fileNames() const
    {
        std::vector<std::string> names;
        for (const std::string& name : m_folder.names()) {
            if (fs::is_regular_file(m_folder.file(name))) {
                names.push_back(name);
            }
        }
        return names;
    }

private:
    TempFolder m_folder;
};

// `count` copies of a character of two UTF-8 bytes.
std::string Accented(int count)
{
    std::string text;
    for (int index = 0; index < count; ++index) {
        text += "\xC3\xA9";
    }
    return text;
}

// Every stored setting, spelled as the file holds it; a typed write stores exactly
// that text under that key, and a missing key reads as the default.
TEST_F(SettingsFile, EveryStoredSettingHasItsKeyAndDefault)
{
    const AppSettings settings(path());
    struct Case
    {
        StoredSetting setting;
        const char* section;
        const char* key;
        const char* defaultValue;
        std::function<void()> write; // a typed write of the setting
        const char* stored;          // what that write stores
    };
    const Case cases[] = {
        {storedsettings::ReportFolder, "AppPath", "AppPath", "",
         [&] { ASSERT_TRUE(settings.setReportFolder("/r/")); }, "/r/"},
        {storedsettings::StartFolderChoice, "Star_up Folder", "Path", "",
         [&] { ASSERT_TRUE(settings.setStartFolderMode(StartFolderMode::LastOpen)); }, "2"},
        {storedsettings::LastFolder, "Star_up Folder", "Path_Name", "",
         [&] { ASSERT_TRUE(settings.setLastFolder("/l")); }, "/l"},
        {storedsettings::RunOnTray, "Option", "Tray", "False",
         [&] { ASSERT_TRUE(settings.setRunOnTray(true)); }, "True"},
        {storedsettings::AutoSaveReport, "Option", "SaveMsg", "False",
         [&] { ASSERT_TRUE(settings.setAutoSaveReport(false)); }, "False"},
        {storedsettings::Seal, "Option", "Seal", "False",
         [&] { ASSERT_TRUE(settings.setSeal(true)); }, "True"},
    };
    ASSERT_EQ(std::size(cases), storedsettings::All.size());
    EXPECT_EQ(storedsettings::FileName, "zorvane.ini");
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.key);
        EXPECT_EQ(storedsettings::All[index].key, c.setting.key);
        EXPECT_EQ(c.setting.section, c.section);
        EXPECT_EQ(c.setting.key, c.key);
        EXPECT_EQ(c.setting.defaultValue, c.defaultValue);
        c.write();
        EXPECT_EQ(read(c.section, c.key), c.stored);
    }
    write("");
    EXPECT_FALSE(settings.runOnTray());
    EXPECT_EQ(settings.startFolderMode(), StartFolderMode::Other);
    write("[Star_up Folder]\nPath=1\n[Option]\nSeal=True\n");
    EXPECT_EQ(settings.startFolderMode(), StartFolderMode::SystemDefault);
    EXPECT_TRUE(settings.seal());
}

TEST_F(SettingsFile, ReadingFollowsTheStoredText)
{
    const std::string long200(200, 'x');
    struct Case
    {
        const char* name;
        std::string file; // empty: no file at all
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"missing file", "", "Option", "Tray", ""},
        {"missing section", "[Other]\nTray=True\n", "Option", "Tray", ""},
        {"missing key", "[Option]\nSaveMsg=True\n", "Option", "Tray", ""},
        {"blanks around the value", "[Option]\nTray =   True  \n", "Option", "Tray", "True"},
        {"names in another case", "[star_up folder]\npath=2\n", "Star_up Folder", "Path", "2"},
        {"a folder ending in a slash", "[AppPath]\nAppPath=/home/u/\n", "AppPath", "AppPath",
         "/home/u/"},
        {"long value cut to 127", "[S]\nK=" + long200 + "\n", "S", "K", std::string(127, 'x')},
        {"long UTF-8 value cut to 127 characters, not bytes", "[S]\nK=" + Accented(200) + "\n", "S",
         "K", Accented(127)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path());
        if (!c.file.empty()) {
            write(c.file);
        }
        EXPECT_EQ(read(c.section, c.key), c.expected);
    }
}

TEST_F(SettingsFile, WritingCreatesWhatIsMissingAndKeepsTheRest)
{
    ASSERT_TRUE(IniSettings::WriteSetting(path(), "Option", "Tray", "True"));
    EXPECT_EQ(contents(), "[Option]\nTray=True\n");

    write("; kept by hand\n[Other]\nx=1\n\n[Option]\n; about the tray\nTray=False\n");
    ASSERT_TRUE(IniSettings::WriteSetting(path(), "Option", "SaveMsg", "True"));
    ASSERT_TRUE(IniSettings::WriteSetting(path(), "Option", "Tray", "True"));
    // The library lays out blank lines its own way; every comment and key stays.
    EXPECT_EQ(contents(), "; kept by hand\n\n\n[Other]\nx=1\n\n\n"
                          "[Option]\n\n; about the tray\nTray=True\nSaveMsg=True\n");
}

TEST_F(SettingsFile, LongValueIsStoredCutAndReadBackShorter)
{
    ASSERT_TRUE(IniSettings::WriteSetting(path(), "Star_up Folder", "Path_Name",
                                          "/" + std::string(199, 'd')));
    EXPECT_TRUE(contents().contains("Path_Name=/" + std::string(127, 'd') + "\n"));
    EXPECT_EQ(read("Star_up Folder", "Path_Name"), "/" + std::string(126, 'd'));

    ASSERT_TRUE(
        IniSettings::WriteSetting(path(), "Star_up Folder", "Path_Name", "/" + Accented(199)));
    EXPECT_TRUE(contents().contains("Path_Name=/" + Accented(127) + "\n"));
    EXPECT_EQ(read("Star_up Folder", "Path_Name"), "/" + Accented(126));
}

TEST_F(SettingsFile, WriteReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    write("[Option]\nTray=False\n");
    ASSERT_EQ(::chmod(path().c_str(), 0640), 0);

    ASSERT_TRUE(IniSettings::WriteSetting(path(), "Option", "Tray", "True"));

    EXPECT_EQ(fileNames(), std::vector<std::string>{"zorvane.ini"});
    struct stat info
    {};
    ASSERT_EQ(::stat(path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the file keeps its mode";
}

TEST_F(SettingsFile, FailedWriteChangesNothing)
{
    const std::string inMissingFolder = folder() + "/gone/zorvane.ini";
    EXPECT_FALSE(IniSettings::WriteSetting(inMissingFolder, "Option", "Tray", "True"));
    EXPECT_FALSE(fs::exists(folder() + "/gone"));

    // A settings file that cannot be read is not replaced by one holding a single key.
    ASSERT_TRUE(fs::create_directories(folder() + "/zorvane.ini/inside"));
    EXPECT_FALSE(IniSettings::WriteSetting(path(), "Option", "Tray", "True"));
    EXPECT_TRUE(fs::is_directory(path()));
    EXPECT_TRUE(fileNames().empty());
}

TEST_F(SettingsFile, ControlCharactersAreRefusedAndNameTheSetting)
{
    const std::string before = "[Option]\nTray=False\n";
    struct Case
    {
        const char* name;
        std::string section;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"line feed in the value", "Option", "SaveMsg", "e\nTray=True"},
        {"carriage return in the value", "Option", "SaveMsg", "e\rTray=True"},
        {"other control byte in the value", "Option", "SaveMsg",
         std::string("a\x01"
                     "b")},
        {"delete byte in the value", "Option", "SaveMsg", "a\x7f"},
        {"line feed in the key", "Option", "SaveMsg\nTray", "True"},
        {"line feed in the section", "Option]\n[Other", "SaveMsg", "True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(before);
        const auto written = IniSettings::WriteSetting(path(), c.section, c.key, c.value);
        ASSERT_FALSE(written);
        EXPECT_TRUE(written.error().find(c.key) != std::string::npos) << written.error();
        EXPECT_EQ(contents(), before);
    }
    // Beyond the stored length a line break is cut away with the rest, not refused.
    const std::string longValue = std::string(IniSettings::MaxWriteLength, 'x') + "\nTray=True";
    EXPECT_TRUE(IniSettings::WriteSetting(path(), "Option", "SaveMsg", longValue));
    EXPECT_EQ(read("Option", "Tray"), "False");
}

TEST_F(SettingsFile, FolderNamedLikeSettingsLinesIsNotRemembered)
{
    const fs::path previous = fs::current_path();
    const std::string odd = folder() + "/odd\n[Option]\nTray=True";
    ASSERT_TRUE(fs::create_directories(odd));
    fs::current_path(odd);
    const std::string before = "[Star_up Folder]\nPath=2\nPath_Name=/x\n";
    write(before);

    EXPECT_FALSE(LastFolderRule::Apply(path()));

    EXPECT_EQ(contents(), before) << "the remembered folder stays as it was";
    EXPECT_EQ(read("Option", "Tray"), "");
    fs::current_path(previous);
}

TEST_F(SettingsFile, StartupStepsRepairTheStartFolderAndReadTheOptions)
{
    const std::string home = "/home/u/";
    struct Case
    {
        const char* name;
        std::string file;
        std::string initialFolder;
        std::string pathAfter;
        std::string pathNameAfter;
        bool tray;
        bool saveMsg;
        bool seal = false;
    };
    const Case cases[] = {
        {"no file", "", home, "1", home, false, false},
        {"last open with a folder", "[Star_up Folder]\nPath=2\nPath_Name=/data/pics\n",
         "/data/pics", "2", "/data/pics", false, false},
        {"last open, folder missing", "[Star_up Folder]\nPath=2\n", home, "2", home, false, false},
        {"last open, folder blank", "[Star_up Folder]\nPath=2\nPath_Name=   \n", home, "2", home,
         false, false},
        {"unknown mode", "[Star_up Folder]\nPath=3\nPath_Name=/data\n", home, "1", home, false,
         false},
        {"empty mode", "[Star_up Folder]\nPath=\nPath_Name=/data\n", home, "1", home, false, false},
        {"options lower case", "[Option]\nTray=true\nSaveMsg=TRUE\n", home, "1", home, false,
         false},
        {"options with blanks", "[Option]\nTray=  True \nSaveMsg=True\n", home, "1", home, true,
         true},
        {"sealing", "[Option]\nSeal=True\n", home, "1", home, false, false, true},
        {"sealing cleared", "[Option]\nSeal=False\n", home, "1", home, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path());
        if (!c.file.empty()) {
            write(c.file);
        }
        const StartupState state = StartupSettings::Run(path(), "/var/app/", home);
        EXPECT_EQ(state.initialFolder, c.initialFolder);
        EXPECT_EQ(state.trayChecked, c.tray);
        EXPECT_EQ(state.saveMsgChecked, c.saveMsg);
        EXPECT_EQ(state.sealChecked, c.seal);
        EXPECT_EQ(read("AppPath", "AppPath"), "/var/app/");
        EXPECT_EQ(read("Star_up Folder", "Path"), c.pathAfter);
        EXPECT_EQ(read("Star_up Folder", "Path_Name"), c.pathNameAfter);
    }
}

TEST_F(SettingsFile, LastFolderRuleStoresTheChosenFilesFolderOnlyInLastOpenMode)
{
    const fs::path previous = fs::current_path();
    const std::string pics = folder() + "/pics";
    ASSERT_TRUE(fs::create_directories(pics));

    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        const std::string before =
            std::string("[Star_up Folder]\nPath=") + mode + "\nPath_Name=/x\n";
        write(before);
        // A file dialog leaves the folder of the chosen file current.
        fs::current_path(pics);

        const bool written = LastFolderRule::Apply(path());

        if (std::string(mode) == "2") {
            EXPECT_TRUE(written);
            EXPECT_EQ(read("Star_up Folder", "Path_Name"), pics);
        } else {
            EXPECT_FALSE(written);
            EXPECT_EQ(contents(), before) << "the file is not even rewritten";
        }
    }
    fs::current_path(previous);
}

} // namespace
} // namespace zorvane::test
