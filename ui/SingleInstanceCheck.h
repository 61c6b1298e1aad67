// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane {

class DialogService;
class SingleInstance;

// The first step of start-up: only one copy of the program runs at a time.
class SingleInstanceCheck
{
public:
    // Takes the lock, or tells the user that a copy is already running and
    // returns false; the caller then ends at once without touching anything.
    [[nodiscard]] static bool mayStart(SingleInstance& instance, DialogService& dialogs);
};

} // namespace zorvane
