// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// Names and values of zorvane.ini, spelled exactly as they are stored.
namespace zorvane::settingkeys {

inline constexpr std::string_view SettingsFileName = "zorvane.ini";

inline constexpr std::string_view AppPathSection = "AppPath";
inline constexpr std::string_view AppPathKey = "AppPath";

// "Star_up" without the "t" is the stored name; files of earlier runs rely on it.
inline constexpr std::string_view StartFolderSection = "Star_up Folder";
inline constexpr std::string_view StartFolderModeKey = "Path";
inline constexpr std::string_view LastFolderKey = "Path_Name";
inline constexpr std::string_view StartFolderSystemDefault = "1";
inline constexpr std::string_view StartFolderLastOpen = "2";

inline constexpr std::string_view OptionSection = "Option";
inline constexpr std::string_view TrayKey = "Tray";
inline constexpr std::string_view SaveMsgKey = "SaveMsg";
// Written only when the user sets or clears the mark, so a first start writes the file
// as it always has; a missing key means not sealing.
inline constexpr std::string_view SealKey = "Seal";
inline constexpr std::string_view CheckedValue = "True";
inline constexpr std::string_view UncheckedValue = "False";

} // namespace zorvane::settingkeys
