// SPDX-License-Identifier: MIT
#pragma once

#include <array>

namespace zorvane {

// The one description the step panel makes its four step buttons from, in the Tab
// order: secret, carrier, hide, unhide.
struct StepDescription
{
    struct Twips
    {
        int left;
        int top;
        int width;
        int height;
    };

    const char* name; // the button's object name
    Twips place;      // on the window's client area
    // The accessible name; a file step adds its choice.
    const char* label;
    const char* normalPicture;
    const char* highlightedPicture;
    const char* hint; // status text while hovered
    // A file let go over the step is its choice (on the unhide step: the file to
    // unhide from); a drop on the hide step counts as one on the window.
    bool takesDrop;
};

inline constexpr std::array<StepDescription, 4> StepDescriptions{{
    {"secretStep",
     {570, 1800, 1425, 630},
     "Secret",
     "secret1",
     "secret2",
     "select the source file need to be hidden",
     true},
    {"carrierStep",
     {570, 640, 1425, 630},
     "Carrier",
     "carrier1",
     "carrier2",
     "select a carrier file",
     true},
    {"hideStep", {2730, 650, 1425, 630}, "Hide", "hide1", "hide2", "create the target file", false},
    {"unhideStep",
     {2740, 1800, 1425, 630},
     "Unhide",
     "unhide1",
     "unhide2",
     "unhide and decrypt file from a carrier file",
     true},
}};

} // namespace zorvane
