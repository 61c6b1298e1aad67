// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane {

// Hover feedback of the four step buttons, in the order secret,
// carrier, hide, unhide.
struct StepHover
{
    const char* normalPicture;
    const char* highlightedPicture;
    const char* hint; // status text while hovered
};

inline constexpr StepHover StepHovers[] = {
    {"secret1", "secret2", "select the source file need to be hidden"},
    {"carrier1", "carrier2", "select a carrier file"},
    {"hide1", "hide2", "create the target file"},
    {"unhide1", "unhide2", "unhide and decrypt file from a carrier file"},
};

} // namespace zorvane
