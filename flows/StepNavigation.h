// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane {

class FlowHost;

// The first two steps of hiding as the window tracks them: the markers beside the
// two file step buttons, a report line for each choice, and the toolbar's Back and
// Next, which take the choices back and give them again like undo and redo.
class StepNavigation
{
public:
    explicit StepNavigation(FlowHost& host)
        : host_(host)
    {}

    // Back takes back the carrier if one is chosen, else the secret.
    void back();
    // Next gives back the secret first, then the carrier.
    void next();

    // Change handling of the secret and carrier paths; runs whenever they change.
    void secretPathChanged();
    void carrierPathChanged();

private:
    [[nodiscard]] bool nothingChosenOrSaved() const;

    FlowHost& host_;
};

} // namespace zorvane
