// SPDX-License-Identifier: MIT
#pragma once

#include "FlowServices.h"
#include "StepState.h"

namespace zorvane {

// Everything the operation flows need from the main window; flows never touch
// widgets and never ask the window for state: what they share with it lives in the
// step state, which the window observes. Helpers that need less take FlowServices.
class FlowHost : public FlowServices
{
public:
    // The paths, markers, Back and Next, the busy flag and the progress display.
    [[nodiscard]] virtual StepState& steps() = 0;
    // The four step buttons in their normal pictures.
    virtual void resetStepPictures() = 0;
};

} // namespace zorvane
