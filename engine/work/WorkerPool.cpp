// SPDX-License-Identifier: MIT
#include "engine/work/WorkerPool.h"

#include <algorithm>
#include <system_error>

namespace zorvane {

WorkerPool::WorkerPool(unsigned workers)
{
    if (workers == 0) {
        workers = std::max(1U, std::thread::hardware_concurrency());
    }
    for (unsigned i = 1; i < workers; ++i) {
        try {
            m_helpers.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_started.notify_all();
    for (std::thread& helper : m_helpers) {
        helper.join();
    }
}

Status WorkerPool::run(std::size_t count, const std::function<Status(std::size_t)>& work)
{
    {
        const std::lock_guard lock(m_mutex);
        m_work = &work;
        m_count = count;
        m_results.assign(count, Status{});
        m_next = 0;
        m_busy = static_cast<unsigned>(m_helpers.size());
        ++m_round;
    }
    m_started.notify_all();
    drain();
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [&] { return m_busy == 0; });
    m_work = nullptr;
    for (const Status& result : m_results) {
        if (!result) {
            return result;
        }
    }
    return {};
}

void WorkerPool::serve()
{
    std::uint64_t seen = 0;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_started.wait(lock, [&] { return m_stopping || m_round != seen; });
        if (m_stopping) {
            return;
        }
        seen = m_round;
        lock.unlock();
        drain();
        lock.lock();
        if (--m_busy == 0) {
            m_finished.notify_all();
        }
    }
}

void WorkerPool::drain()
{
    // Each index is taken once; each result slot is written by the one thread that
    // took it, and read only after every thread has finished the round.
    for (std::size_t i = m_next++; i < m_count; i = m_next++) {
        m_results[i] = (*m_work)(i);
    }
}

} // namespace zorvane
