// SPDX-License-Identifier: MIT
#include "ConcurrentTask.h"

#include <system_error>

namespace zorvane {

ConcurrentTask::ConcurrentTask(std::function<Status()> task)
    : m_task(std::move(task))
{
    // A refused thread leaves m_thread unjoinable and m_result empty, so wait() later runs the
    // task on the caller's thread instead.
    try {
        m_thread = std::thread([this] { m_result = m_task(); });
    } catch (const std::system_error&) {
    }
}

ConcurrentTask::~ConcurrentTask()
{
    static_cast<void>(wait());
}

Status ConcurrentTask::wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // After a join the thread has already filled m_result; it is empty here only when no thread
    // ran.
    if (!m_result) {
        m_result = m_task();
    }
    return *m_result;
}

} // namespace zorvane
