// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace zorvane {

class DialogService;
class SingleInstance;

// The first step of start-up: only one copy of the program runs at a time.
class SingleInstanceCheck
{
public:
    // Takes the lock, or returns false; the caller then ends at once without
    // touching anything. When another copy runs, `handOver` is tried first (it
    // gives that copy this start's files); unless it did, the user is told that a
    // copy is already running.
    [[nodiscard]] static bool mayStart(SingleInstance& instance, DialogService& dialogs,
                                       const std::function<bool()>& handOver = {});
};

} // namespace zorvane
