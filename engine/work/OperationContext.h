// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"

#include <atomic>
#include <functional>

namespace zorvane {

// What the steps of one public engine call need from the caller's context: where to
// report progress and whether to stop. Each public operation makes its own.
class OperationContext
{
public:
    explicit OperationContext(const EngineContext& context)
        : m_onBlock(context.onBlock)
        , m_stopRequested(context.stopRequested)
    {}
    OperationContext(const OperationContext&) = delete;
    OperationContext& operator=(const OperationContext&) = delete;

    // Lets the caller keep its window alive; called after every block of file work.
    // Stopped once the caller asked the operation to stop; the caller then undoes what
    // it began, as after any failure.
    [[nodiscard]] Status blockDone() const;
    // Stopped once the caller asked to stop, for a step that changes a file without
    // working through blocks.
    [[nodiscard]] Status checkStop() const;

private:
    const std::function<void()>& m_onBlock;
    const std::atomic<bool>* m_stopRequested;
};

} // namespace zorvane
