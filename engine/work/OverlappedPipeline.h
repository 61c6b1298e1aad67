// SPDX-License-Identifier: MIT
#pragma once

#include "engine/work/OperationContext.h"
#include "engine/zorvane/Error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace zorvane {

// One block of a stream on its way through RunOverlappedPipeline: two buffers of the
// pipeline's buffer size, and how much of each holds data.
struct PipelineBlock
{
    std::uint64_t index = 0;
    std::span<char> input;
    std::size_t inputSize = 0;
    std::span<char> output;
    std::size_t outputSize = 0;
};

using PipelineStep = std::function<Status(PipelineBlock&)>;

struct PipelineSteps
{
    PipelineStep read;      // fills input, on the I/O thread
    PipelineStep transform; // turns input into output, on the calling thread
    PipelineStep write;     // drains output, on the I/O thread; may be left empty
};

// Runs blocks 0 to `blocks` - 1 through read, transform and write, in that order for
// each block and in block order for each step. Reading and writing run on a second
// thread, so that the calling thread's transform overlaps the file work; a small ring
// of buffers in guarded memory bounds what it takes, whatever the stream's length.
// Stops at the first failure and returns it; the steps are never called after that.
// operation.blockDone() is called on the calling thread after every transform.
[[nodiscard]] Status RunOverlappedPipeline(std::uint64_t blocks, std::size_t bufferSize,
                                           const PipelineSteps& steps, OperationContext& operation);

} // namespace zorvane
