// SPDX-License-Identifier: MIT
#include "engine/work/UnorderedRuns.h"

#include "engine/zorvane/SodiumBuffer.h"

#include <atomic>
#include <thread>
#include <vector>

namespace zorvane {

Status RunUnorderedRuns(WorkerPool& pool, std::uint64_t runs, std::size_t bufferSize,
                        const std::function<Status(const UnorderedRun&)>& work,
                        OperationContext& operation)
{
    const unsigned threads = pool.size();
    std::vector<SodiumBuffer> buffers;
    buffers.reserve(2 * threads);
    for (unsigned i = 0; i < 2 * threads; ++i) {
        buffers.emplace_back(bufferSize);
        if (!buffers.back().valid()) {
            return std::unexpected(
                EngineError{ErrorKind::Refused, {}, "not enough memory for the stream's buffers"});
        }
    }
    std::atomic<std::uint64_t> next{0};
    std::atomic<bool> failed{false};
    const std::thread::id caller = std::this_thread::get_id();
    // One pool task per thread, each with its own buffers, taking runs until none are
    // left. A thread that starts late may find them all taken.
    const Status ran = pool.run(threads, [&](std::size_t slot) -> Status {
        UnorderedRun run;
        run.input = buffers[2 * slot].span();
        run.output = buffers[2 * slot + 1].span();
        for (run.index = next++; run.index < runs && !failed; run.index = next++) {
            Status done = work(run);
            if (done) {
                // The caller's progress is reported on its own thread only; a stop is
                // seen on every thread.
                done = std::this_thread::get_id() == caller ? operation.blockDone()
                                                            : operation.checkStop();
            }
            if (!done) {
                failed = true;
                return done;
            }
        }
        return {};
    });
    if (!ran) {
        return ran;
    }
    // The helpers may have taken every run: the caller still reports the end, and a
    // stop asked for on the way is still obeyed.
    return operation.blockDone();
}

} // namespace zorvane
