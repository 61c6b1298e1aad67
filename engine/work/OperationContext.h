// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace zorvane {

// State of one public engine call: the caller's context plus the count of bytes the
// call has written, which the failWritesAfterBytes seam measures against. Each public
// operation makes its own, so the count never leaks from one call into the next.
class OperationContext
{
public:
    explicit OperationContext(const EngineContext& context)
        : m_onBlock(context.onBlock)
        , m_stopRequested(context.stopRequested)
        , m_writeBudget(context.failWritesAfterBytes)
    {}
    OperationContext(const OperationContext&) = delete;
    OperationContext& operator=(const OperationContext&) = delete;

    // How many of `wanted` bytes may still be written; less than `wanted` once the
    // seam's budget runs out.
    [[nodiscard]] std::size_t writableBytes(std::size_t wanted) const;
    void recordWritten(std::size_t bytes);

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
    std::optional<std::uint64_t> m_writeBudget; // bytes left before writes fail
};

} // namespace zorvane
