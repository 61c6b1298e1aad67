// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane {

// What the window shows of the steps: the step pictures, the chosen-file markers and
// the toolbar's Back and Next buttons.
class StepDisplay
{
public:
    virtual ~StepDisplay() = default;

    // The four step buttons in their normal pictures.
    virtual void resetStepPictures() = 0;
    // The markers beside the secret and carrier steps: "yes" when chosen.
    virtual void setSecretMarker(bool chosen) = 0;
    virtual void setCarrierMarker(bool chosen) = 0;

    // Availability of the toolbar's Back and Next buttons.
    [[nodiscard]] virtual bool isBackAvailable() const = 0;
    virtual void setBackAvailable(bool available) = 0;
    [[nodiscard]] virtual bool isNextAvailable() const = 0;
    virtual void setNextAvailable(bool available) = 0;
};

} // namespace zorvane
