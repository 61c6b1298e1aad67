// SPDX-License-Identifier: MIT
#pragma once

#include "engine/work/OperationContext.h"
#include "engine/work/WorkerPool.h"
#include "engine/zorvane/Error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace zorvane {

// One thread's share of RunUnorderedRuns: the number of the run it took and two
// buffers in guarded memory that belong to that thread alone while it runs.
struct UnorderedRun
{
    std::uint64_t index = 0;
    std::span<char> input;
    std::span<char> output;
};

// Calls work() for runs 0 to `runs` - 1 on every thread of `pool`: each thread takes
// the next run as soon as it has finished its last, reads, transforms and writes it
// itself, so that no thread ever waits for another. The runs finish in no particular
// order; work() writes each one to its own place. Stops taking runs after the first
// failure, or a stop, and returns it. operation.blockDone() is called on the calling
// thread after each of its runs and once at the end. The buffers, `bufferSize` bytes each, stay the
// same whatever the number of runs.
[[nodiscard]] Status RunUnorderedRuns(WorkerPool& pool, std::uint64_t runs, std::size_t bufferSize,
                                      const std::function<Status(const UnorderedRun&)>& work,
                                      OperationContext& operation);

} // namespace zorvane
