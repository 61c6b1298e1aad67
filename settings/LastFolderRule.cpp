// SPDX-License-Identifier: MIT
#include "LastFolderRule.h"

#include "IniSettings.h"
#include "SettingKeys.h"

#include <filesystem>
#include <system_error>

namespace zorvane {

using namespace settingkeys;

bool LastFolderRule::Apply(const std::string& settingsFile, const std::string& currentFolder)
{
    if (IniSettings::ReadSetting(settingsFile, StartFolderSection, StartFolderModeKey) !=
        StartFolderLastOpen) {
        return false;
    }
    // A folder whose name holds a line break is not remembered: the old value stays.
    return IniSettings::WriteSetting(settingsFile, StartFolderSection, LastFolderKey, currentFolder)
        .has_value();
}

bool LastFolderRule::Apply(const std::string& settingsFile)
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        return false;
    }
    return Apply(settingsFile, current.string());
}

} // namespace zorvane
