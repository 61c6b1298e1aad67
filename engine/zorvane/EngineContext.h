// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace zorvane {

// Everything an engine operation needs from its caller besides its own arguments.
struct EngineContext
{
    // Called after every block of file work, on the thread that runs the operation;
    // zorvane-cli moves its progress line here.
    std::function<void()> onBlock;
    // When set, the operation looks at it between blocks and, once it is true, stops:
    // its output is removed, the old file stays as it was, and it returns Stopped. A
    // front end sets it from another thread to let the user stop a long operation.
    const std::atomic<bool>* stopRequested = nullptr;
    // Called by HiddenCarrier::Open, on its thread, just before it derives a sealed
    // block's key from the password: Argon2id takes seconds, and nothing stops it. A
    // check that derives nothing (an ordinary block, or a password too short for any
    // sealed block) never calls it, so a front end may show that it waits from here on.
    std::function<void()> onKeyDerivation;
    // How long an operation waits for another one that works on the same file before
    // it gives up and says the file is in use.
    std::chrono::milliseconds lockWait{2000};
};

} // namespace zorvane
