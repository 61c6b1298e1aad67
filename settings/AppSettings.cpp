// SPDX-License-Identifier: MIT
#include "AppSettings.h"

namespace zorvane {

using namespace storedsettings;

StartFolderMode AppSettings::startFolderMode() const
{
    const std::string mode = read(storedsettings::StartFolderChoice);
    if (mode == SystemDefaultValue) {
        return StartFolderMode::SystemDefault;
    }
    if (mode == LastOpenValue) {
        return StartFolderMode::LastOpen;
    }
    return StartFolderMode::Other;
}

AppSettings::WriteOutcome AppSettings::setStartFolderMode(StartFolderMode mode) const
{
    std::string_view value;
    switch (mode) {
    case StartFolderMode::SystemDefault:
        value = SystemDefaultValue;
        break;
    case StartFolderMode::LastOpen:
        value = LastOpenValue;
        break;
    case StartFolderMode::Other:
        break;
    }
    return write(storedsettings::StartFolderChoice, value);
}

std::string AppSettings::read(const StoredSetting& setting) const
{
    std::string value = IniSettings::ReadSetting(m_file, setting.section, setting.key);
    if (value.empty()) {
        return std::string(setting.defaultValue);
    }
    return value;
}

AppSettings::WriteOutcome AppSettings::write(const StoredSetting& setting,
                                             std::string_view value) const
{
    return IniSettings::WriteSetting(m_file, setting.section, setting.key, value);
}

bool AppSettings::isChecked(const StoredSetting& setting) const
{
    return read(setting) == CheckedValue;
}

AppSettings::WriteOutcome AppSettings::setChecked(const StoredSetting& setting, bool checked) const
{
    return write(setting, checked ? CheckedValue : UncheckedValue);
}

} // namespace zorvane
