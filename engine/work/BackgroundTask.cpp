// SPDX-License-Identifier: MIT
#include "engine/work/BackgroundTask.h"

#include <system_error>

namespace zorvane {

BackgroundTask::BackgroundTask(std::function<Status()> task)
    : m_task(std::move(task))
{
    try {
        m_thread = std::thread([this] { m_result = m_task(); });
    } catch (const std::system_error&) {
    }
}

BackgroundTask::~BackgroundTask()
{
    static_cast<void>(wait());
}

Status BackgroundTask::wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (!m_result) {
        m_result = m_task();
    }
    return *m_result;
}

} // namespace zorvane
