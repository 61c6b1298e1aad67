// SPDX-License-Identifier: MIT
#pragma once

#include "engine/GuardedPassword.h"

#include <QString>
#include <optional>

namespace zorvane {

// The state of a run that flows read and change: the busy flag, the chosen files and
// the password of the current operation.
class FlowState
{
public:
    virtual ~FlowState() = default;

    // The busy flag: up while an operation runs. Raising and lowering run its
    // change handling (the wait pointer) when the flag really changes.
    [[nodiscard]] virtual bool isBusy() const = 0;
    virtual void raiseBusyFlag() = 0;
    virtual void lowerBusyFlag() = 0;

    // The chosen secret and carrier. Setting either to a new value runs its change
    // handling (step navigation).
    [[nodiscard]] virtual QString secretPath() const = 0;
    virtual void setSecretPath(const QString& path) = 0;
    [[nodiscard]] virtual QString carrierPath() const = 0;
    virtual void setCarrierPath(const QString& path) = 0;

    // Paths the toolbar's Back button set aside for Next.
    [[nodiscard]] virtual QString savedSecretPath() const = 0;
    virtual void setSavedSecretPath(const QString& path) = 0;
    [[nodiscard]] virtual QString savedCarrierPath() const = 0;
    virtual void setSavedCarrierPath(const QString& path) = 0;

    // Forgets the paths set aside for Next, then the chosen files, as hiding does at
    // its end: the change handling then finds nothing left and turns Back and Next off.
    void forgetChosenFiles()
    {
        setSavedSecretPath(QString());
        setSavedCarrierPath(QString());
        setSecretPath(QString());
        setCarrierPath(QString());
    }

    // The password of the current operation, in guarded memory; null when there is
    // none. Setting a new one (or none) wipes the old one.
    [[nodiscard]] virtual const GuardedPassword* password() const = 0;
    virtual void setPassword(std::optional<GuardedPassword> password) = 0;
};

} // namespace zorvane
