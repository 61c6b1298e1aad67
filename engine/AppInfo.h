#pragma once

#include <string_view>

// Identity of the program, shared by the desktop program and zorvane-cli.
namespace zorvane::appinfo {

inline constexpr std::string_view Name = "Zorvane";
inline constexpr std::string_view Version = "1.1.0";
// Title of the main window and of every operation's message box.
inline constexpr std::string_view Title = "Zorvane 1.1.0";
// Shown in the status bar at rest and in the about box.
inline constexpr std::string_view HomePageCaption = "zorvane.example.org";
inline constexpr std::string_view HomePageAddress = "https://zorvane.example.org/";
inline constexpr std::string_view SupportMailAddress = "support@zorvane.example.org";

} // namespace zorvane::appinfo
