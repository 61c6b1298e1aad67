// SPDX-License-Identifier: MIT
#pragma once

#include "EngineResult.h"

#include <functional>
#include <optional>
#include <thread>

namespace zorvane {

// Runs one task on a thread of its own while the caller goes on with other work.
// wait() returns the task's result; the destructor waits too, so that whatever the
// task refers to outlives it. When the system refuses a thread, the task runs in wait().
class ConcurrentTask
{
public:
    explicit ConcurrentTask(std::function<Status()> task);
    ConcurrentTask(const ConcurrentTask&) = delete;
    ConcurrentTask& operator=(const ConcurrentTask&) = delete;
    ~ConcurrentTask();

    [[nodiscard]] Status wait();

private:
    std::function<Status()> m_task;
    std::optional<Status> m_result;
    std::thread m_thread; // last, so that it starts after the members it uses
};

} // namespace zorvane
