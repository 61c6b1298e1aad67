// SPDX-License-Identifier: MIT
#include "StartupSettings.h"

#include "IniSettings.h"
#include "SettingKeys.h"

namespace zorvane {
namespace {

using namespace settingkeys;

// A failed settings write is not reported: the program then simply runs on the
// defaults again at the next start.
void Store(const std::string& file, std::string_view section, std::string_view key,
           std::string_view value)
{
    static_cast<void>(IniSettings::WriteSetting(file, section, key, value));
}

} // namespace

StartupState StartupSettings::Run(const std::string& settingsFile, const std::string& reportFolder,
                                  const std::string& systemDefaultFolder)
{
    StartupState state;
    Store(settingsFile, AppPathSection, AppPathKey, reportFolder);

    const std::string mode =
        IniSettings::ReadSetting(settingsFile, StartFolderSection, StartFolderModeKey);
    if (mode == StartFolderLastOpen) {
        state.initialFolder =
            IniSettings::ReadSetting(settingsFile, StartFolderSection, LastFolderKey);
        if (state.initialFolder.empty()) {
            state.initialFolder = systemDefaultFolder;
            Store(settingsFile, StartFolderSection, LastFolderKey, systemDefaultFolder);
        }
    } else {
        Store(settingsFile, StartFolderSection, StartFolderModeKey, StartFolderSystemDefault);
        Store(settingsFile, StartFolderSection, LastFolderKey, systemDefaultFolder);
        state.initialFolder = systemDefaultFolder;
    }

    state.trayChecked =
        IniSettings::ReadSetting(settingsFile, OptionSection, TrayKey) == CheckedValue;
    state.saveMsgChecked =
        IniSettings::ReadSetting(settingsFile, OptionSection, SaveMsgKey) == CheckedValue;
    state.sealChecked =
        IniSettings::ReadSetting(settingsFile, OptionSection, SealKey) == CheckedValue;
    return state;
}

} // namespace zorvane
