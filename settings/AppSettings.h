// SPDX-License-Identifier: MIT
#pragma once

#include "IniSettings.h"

#include <array>
#include <string>
#include <string_view>

namespace zorvane {

// One setting of zorvane.ini: its section and key, spelled exactly as stored,
// and what it reads as while it is missing.
struct StoredSetting
{
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
};

// Every setting the program stores; nothing else spells a section or a key.
namespace storedsettings {

inline constexpr std::string_view FileName = "zorvane.ini";

// Folder of the report file, rewritten at every start.
inline constexpr StoredSetting ReportFolder{"AppPath", "AppPath", ""};
// "Star_up" without the "t" is the stored name; files of earlier runs rely on
// it.
inline constexpr StoredSetting StartFolderChoice{"Star_up Folder", "Path", ""};
inline constexpr StoredSetting LastFolder{"Star_up Folder", "Path_Name", ""};
inline constexpr StoredSetting RunOnTray{"Option", "Tray", "False"};
inline constexpr StoredSetting AutoSaveReport{"Option", "SaveMsg", "False"};
// Written only when the user sets or clears the mark, so a first start writes
// the file as it always has; a missing key means not sealing.
inline constexpr StoredSetting Seal{"Option", "Seal", "False"};

inline constexpr std::array All{ReportFolder, StartFolderChoice, LastFolder,
                                RunOnTray,    AutoSaveReport,    Seal};

// How a check mark and the start-folder choices are stored.
inline constexpr std::string_view CheckedValue = "True";
inline constexpr std::string_view UncheckedValue = "False";
inline constexpr std::string_view SystemDefaultValue = "1";
inline constexpr std::string_view LastOpenValue = "2";

} // namespace storedsettings

// Where the file dialogs start: the user's folder, or the folder last used. A
// stored value that is neither (edited by hand) reads as Other and selects no
// choice.
enum class StartFolderMode
{
    Other,
    SystemDefault,
    LastOpen,
};

// The settings of one zorvane.ini through typed accessors. Nothing is cached:
// every read goes to the file and every write reaches the disk at once.
class AppSettings
{
public:
    using WriteOutcome = IniSettings::WriteOutcome;

    explicit AppSettings(std::string file)
        : m_file(std::move(file))
    {}

    [[nodiscard]] const std::string& file() const { return m_file; }

    [[nodiscard]] std::string reportFolder() const { return read(storedsettings::ReportFolder); }
    WriteOutcome setReportFolder(std::string_view folder) const
    {
        return write(storedsettings::ReportFolder, folder);
    }

    [[nodiscard]] StartFolderMode startFolderMode() const;
    // Other stores the empty text.
    WriteOutcome setStartFolderMode(StartFolderMode mode) const;
    [[nodiscard]] std::string lastFolder() const { return read(storedsettings::LastFolder); }
    WriteOutcome setLastFolder(std::string_view folder) const
    {
        return write(storedsettings::LastFolder, folder);
    }

    // The check marks of the Options menu.
    [[nodiscard]] bool runOnTray() const { return isChecked(storedsettings::RunOnTray); }
    WriteOutcome setRunOnTray(bool checked) const
    {
        return setChecked(storedsettings::RunOnTray, checked);
    }
    [[nodiscard]] bool autoSaveReport() const { return isChecked(storedsettings::AutoSaveReport); }
    WriteOutcome setAutoSaveReport(bool checked) const
    {
        return setChecked(storedsettings::AutoSaveReport, checked);
    }
    [[nodiscard]] bool seal() const { return isChecked(storedsettings::Seal); }
    WriteOutcome setSeal(bool checked) const { return setChecked(storedsettings::Seal, checked); }

private:
    // The stored value, or the setting's default while it is missing or empty.
    [[nodiscard]] std::string read(const StoredSetting& setting) const;
    WriteOutcome write(const StoredSetting& setting, std::string_view value) const;
    [[nodiscard]] bool isChecked(const StoredSetting& setting) const;
    WriteOutcome setChecked(const StoredSetting& setting, bool checked) const;

    std::string m_file;
};

} // namespace zorvane
