// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"

#include <functional>
#include <optional>
#include <thread>

namespace zorvane {

// Runs one task on a thread of its own while the caller goes on with other work.
// wait() returns the task's result; the destructor waits too, so that whatever the
// task refers to outlives it. When the system refuses a thread, the task runs in wait().
class BackgroundTask
{
public:
    explicit BackgroundTask(std::function<Status()> task);
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    ~BackgroundTask();

    [[nodiscard]] Status wait();

private:
    std::function<Status()> m_task;
    std::optional<Status> m_result;
    std::thread m_thread; // last, so that it starts after the members it uses
};

} // namespace zorvane
