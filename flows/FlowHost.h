// SPDX-License-Identifier: MIT
#pragma once

#include "FlowServices.h"
#include "FlowState.h"
#include "StepDisplay.h"

namespace zorvane {

// Everything the operation flows need from the main window, which implements it;
// flows never touch widgets directly. Helpers that need less take one of the parts.
class FlowHost : public FlowServices, public FlowState, public StepDisplay
{};

// Runs an operation under the busy protocol: construction raises the busy flag and
// starts the progress display; stopProgress() lets the flow write its closing lines
// and message boxes; the destructor stops the display if still running and lowers
// the flag last, on every path out of the flow.
class OperationScope
{
public:
    explicit OperationScope(FlowHost& host)
        : state_(host)
        , services_(host)
    {
        state_.raiseBusyFlag();
        services_.startProgress();
    }

    ~OperationScope()
    {
        stopProgress();
        state_.lowerBusyFlag();
    }

    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

    void stopProgress()
    {
        if (!progressRunning_) {
            return;
        }
        progressRunning_ = false;
        services_.stopProgress();
    }

private:
    FlowState& state_;
    FlowServices& services_;
    bool progressRunning_ = true;
};

} // namespace zorvane
