// SPDX-License-Identifier: MIT
#include "engine/work/OverlappedPipeline.h"

#include "engine/zorvane/SodiumBuffer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace zorvane {

namespace {

// Three blocks in flight: one being read, one transformed, one written.
constexpr std::size_t RingSize = 3;

// Runs posted tasks one after the other on its own thread, in the order they were
// posted. After a task fails, or after cancel(), later tasks are skipped. Without a
// thread (the system refused one) tasks run at once, in post().
class IoThread
{
public:
    IoThread()
    {
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
        }
    }
    IoThread(const IoThread&) = delete;
    IoThread& operator=(const IoThread&) = delete;
    ~IoThread() { static_cast<void>(finish()); }

    // Returns the task's ticket for waitFor().
    std::uint64_t post(std::function<Status()> task)
    {
        std::unique_lock lock(m_mutex);
        const std::uint64_t ticket = m_posted++;
        if (!m_thread.joinable()) {
            lock.unlock();
            execute(task);
            return ticket;
        }
        m_tasks.push_back(std::move(task));
        m_changed.notify_all();
        return ticket;
    }

    // Waits until the task of `ticket` has run (or was skipped); false once any task
    // failed.
    [[nodiscard]] bool waitFor(std::uint64_t ticket)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_finished > ticket; });
        return !m_error;
    }

    void cancel()
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }

    // Lets the posted tasks finish, ends the thread and returns the first failure.
    [[nodiscard]] Status finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_error) {
            return std::unexpected(*m_error);
        }
        return {};
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_changed.wait(lock, [&] { return !m_tasks.empty() || m_stopping; });
            if (m_tasks.empty()) {
                return;
            }
            std::function<Status()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            execute(task);
            lock.lock();
        }
    }

    void execute(const std::function<Status()>& task)
    {
        bool skip = false;
        {
            const std::lock_guard lock(m_mutex);
            skip = m_error.has_value() || m_cancelled;
        }
        std::optional<EngineError> failure;
        if (!skip) {
            if (auto done = task(); !done) {
                failure = done.error();
            }
        }
        const std::lock_guard lock(m_mutex);
        if (failure && !m_error) {
            m_error = std::move(failure);
        }
        ++m_finished;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<Status()>> m_tasks;
    std::uint64_t m_posted = 0;
    std::uint64_t m_finished = 0;
    std::optional<EngineError> m_error;
    bool m_cancelled = false;
    bool m_stopping = false;
    std::thread m_thread; // last, so that it starts after the members it uses
};

struct RingSlot
{
    SodiumBuffer input;
    SodiumBuffer output;
    PipelineBlock block;
    std::uint64_t readTicket = 0;
};

} // namespace

Status RunOverlappedPipeline(std::uint64_t blocks, std::size_t bufferSize,
                             const PipelineSteps& steps, OperationContext& operation)
{
    const auto slotCount = static_cast<std::size_t>(std::min<std::uint64_t>(blocks, RingSize));
    std::vector<RingSlot> ring;
    ring.reserve(slotCount);
    for (std::size_t i = 0; i < slotCount; ++i) {
        RingSlot slot{SodiumBuffer(bufferSize), SodiumBuffer(bufferSize), {}, 0};
        if (!slot.input.valid() || !slot.output.valid()) {
            return std::unexpected(
                EngineError{ErrorKind::Refused, {}, "not enough memory for the stream's buffers"});
        }
        slot.block.input = slot.input.span();
        slot.block.output = slot.output.span();
        ring.push_back(std::move(slot));
    }

    IoThread io;
    const auto postRead = [&](std::uint64_t index) {
        PipelineBlock& block = ring[index % slotCount].block;
        ring[index % slotCount].readTicket = io.post([&steps, &block, index] {
            block.index = index;
            block.inputSize = 0;
            block.outputSize = 0;
            return steps.read(block);
        });
    };
    for (std::uint64_t index = 0; index < slotCount; ++index) {
        postRead(index);
    }
    for (std::uint64_t index = 0; index < blocks; ++index) {
        RingSlot& slot = ring[index % slotCount];
        if (!io.waitFor(slot.readTicket)) {
            break; // finish() returns the failure
        }
        if (auto transformed = steps.transform(slot.block); !transformed) {
            io.cancel();
            static_cast<void>(io.finish());
            return transformed;
        }
        if (auto going = operation.blockDone(); !going) {
            io.cancel();
            static_cast<void>(io.finish());
            return going;
        }
        if (steps.write) {
            io.post([&steps, block = slot.block]() mutable { return steps.write(block); });
        }
        if (index + slotCount < blocks) {
            postRead(index + slotCount);
        }
    }
    return io.finish();
}

} // namespace zorvane
