// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorvane {

// Spreads independent pieces of work over every core: the calling thread and helper
// threads that live as long as the pool. With fewer threads than asked (the system
// refused some) the work still gets done, by fewer hands.
class WorkerPool
{
public:
    // `workers` counts the calling thread; 0 means one per core.
    explicit WorkerPool(unsigned workers = 0);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    // Threads that share the work, the calling one included.
    [[nodiscard]] unsigned size() const { return static_cast<unsigned>(m_helpers.size()) + 1; }

    // Calls work(i) for every i below `count`, spread over the threads, and returns once
    // all are done: the failure of the lowest i that failed, if any.
    [[nodiscard]] Status run(std::size_t count, const std::function<Status(std::size_t)>& work);

private:
    void serve();
    void drain();

    std::mutex m_mutex;
    std::condition_variable m_started;
    std::condition_variable m_finished;
    const std::function<Status(std::size_t)>* m_work = nullptr;
    std::vector<Status> m_results;
    std::size_t m_count = 0;
    std::atomic<std::size_t> m_next{0};
    std::uint64_t m_round = 0;
    unsigned m_busy = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_helpers; // last, so that they start after what they use
};

} // namespace zorvane
