// SPDX-License-Identifier: MIT
#include "LastFolderRule.h"

#include "AppSettings.h"

#include <filesystem>
#include <system_error>

namespace zorvane {

bool LastFolderRule::Apply(const std::string& settingsFile, const std::string& currentFolder)
{
    const AppSettings settings(settingsFile);
    if (settings.startFolderMode() != StartFolderMode::LastOpen) {
        return false;
    }
    // A folder whose name holds a line break is not remembered: the old value stays.
    return settings.setLastFolder(currentFolder).has_value();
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
