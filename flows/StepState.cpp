// SPDX-License-Identifier: MIT
#include "StepState.h"

#include "PathText.h"

namespace zorvane {

void StepState::setSecretPath(const QString& path)
{
    if (secretPath_ == path) {
        return;
    }
    secretPath_ = path;
    secretPathChanged();
}

void StepState::setCarrierPath(const QString& path)
{
    if (carrierPath_ == path) {
        return;
    }
    carrierPath_ = path;
    carrierPathChanged();
}

void StepState::back()
{
    if (!carrierPath_.isEmpty()) {
        setSavedCarrierPath(carrierPath_);
        setCarrierPath(QString());
    } else if (!secretPath_.isEmpty()) {
        setSavedSecretPath(secretPath_);
        setSecretPath(QString());
        // After the change handling, which makes Back available again.
        setBackAvailable(false);
    }
    setNextAvailable(true);
}

void StepState::next()
{
    if (secretPath_.isEmpty() && !savedSecretPath_.isEmpty()) {
        setSecretPath(savedSecretPath_);
        setSavedSecretPath(QString());
    } else if (carrierPath_.isEmpty() && !savedCarrierPath_.isEmpty()) {
        setCarrierPath(savedCarrierPath_);
        setSavedCarrierPath(QString());
        setNextAvailable(false);
    }
}

void StepState::forgetAfterHide()
{
    secretMarker_ = false;
    carrierMarker_ = false;
    observer_.stepsChanged();
    setSavedSecretPath(QString());
    setSavedCarrierPath(QString());
    setSecretPath(QString());
    setCarrierPath(QString());
    setOperationPath(QString());
}

void StepState::forgetBeforeUnhide()
{
    setSecretPath(QString());
    setCarrierPath(QString());
    setOperationPath(QString());
    setSavedSecretPath(QString());
    setSavedCarrierPath(QString());
}

void StepState::startProgress()
{
    if (progressRunning_) {
        return;
    }
    progressRunning_ = true;
    observer_.progressDisplayChanged(true);
}

// A flow whose header check fails stops a display that never started; that is harmless.
void StepState::stopProgress()
{
    if (!progressRunning_) {
        return;
    }
    progressRunning_ = false;
    observer_.progressDisplayChanged(false);
}

void StepState::secretPathChanged()
{
    secretMarker_ = !secretPath_.isEmpty();
    observer_.stepsChanged();
    if (!secretPath_.isEmpty()) {
        observer_.reportLine(QStringLiteral("--select the source file   ") +
                             pathtext::BareFileName(secretPath_) + QLatin1Char(' '));
    }
    setBackAvailable(true);
    if (nothingChosenOrSaved()) {
        setNextAvailable(false);
        setBackAvailable(false);
    }
    if (!secretPath_.isEmpty()) {
        observer_.secretChosen();
    }
}

void StepState::carrierPathChanged()
{
    carrierMarker_ = !carrierPath_.isEmpty();
    observer_.stepsChanged();
    if (!carrierPath_.isEmpty()) {
        observer_.reportLine(QStringLiteral("--select a carrier file   ") +
                             pathtext::BareFileName(carrierPath_) + QLatin1Char(' '));
    }
    // Unlike the secret's change, this one leaves Back alone.
    if (carrierPath_.isEmpty() && !savedCarrierPath_.isEmpty()) {
        setNextAvailable(true);
    }
    if (nothingChosenOrSaved()) {
        setNextAvailable(false);
        setBackAvailable(false);
    }
    if (!carrierPath_.isEmpty()) {
        observer_.carrierChosen();
    }
}

void StepState::setBackAvailable(bool available)
{
    if (backAvailable_ == available) {
        return;
    }
    backAvailable_ = available;
    observer_.stepsChanged();
}

void StepState::setNextAvailable(bool available)
{
    if (nextAvailable_ == available) {
        return;
    }
    nextAvailable_ = available;
    observer_.stepsChanged();
}

void StepState::setSavedSecretPath(const QString& path)
{
    if (savedSecretPath_ == path) {
        return;
    }
    savedSecretPath_ = path;
    observer_.stepsChanged();
}

void StepState::setSavedCarrierPath(const QString& path)
{
    if (savedCarrierPath_ == path) {
        return;
    }
    savedCarrierPath_ = path;
    observer_.stepsChanged();
}

bool StepState::nothingChosenOrSaved() const
{
    return savedSecretPath_.isEmpty() && savedCarrierPath_.isEmpty() && carrierPath_.isEmpty() &&
           secretPath_.isEmpty();
}

void StepState::setBusy(bool busy)
{
    if (busy_ == busy) {
        return;
    }
    busy_ = busy;
    observer_.busyFlagChanged(busy_);
}

} // namespace zorvane
