// SPDX-License-Identifier: MIT
#include "StepState.h"

#include "PathText.h"

namespace zorvane {

void StepState::setSecretPath(const QString& path)
{
    if (m_secretPath == path) {
        return;
    }
    m_secretPath = path;
    secretPathChanged();
}

void StepState::setCarrierPath(const QString& path)
{
    if (m_carrierPath == path) {
        return;
    }
    m_carrierPath = path;
    carrierPathChanged();
}

void StepState::back()
{
    if (!m_carrierPath.isEmpty()) {
        setSavedCarrierPath(m_carrierPath);
        setCarrierPath(QString());
    } else if (!m_secretPath.isEmpty()) {
        setSavedSecretPath(m_secretPath);
        setSecretPath(QString());
        // After the change handling, which makes Back available again.
        setBackAvailable(false);
    }
    setNextAvailable(true);
}

void StepState::next()
{
    if (m_secretPath.isEmpty() && !m_savedSecretPath.isEmpty()) {
        setSecretPath(m_savedSecretPath);
        setSavedSecretPath(QString());
    } else if (m_carrierPath.isEmpty() && !m_savedCarrierPath.isEmpty()) {
        setCarrierPath(m_savedCarrierPath);
        setSavedCarrierPath(QString());
        setNextAvailable(false);
    }
}

void StepState::forgetAfterHide()
{
    m_secretMarker = false;
    m_carrierMarker = false;
    m_observer.stepsChanged();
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
    if (m_progressRunning) {
        return;
    }
    m_progressRunning = true;
    m_observer.progressDisplayChanged(true);
}

// A flow whose header check fails stops a display that never started; that is harmless.
void StepState::stopProgress()
{
    if (!m_progressRunning) {
        return;
    }
    m_progressRunning = false;
    m_observer.progressDisplayChanged(false);
}

void StepState::secretPathChanged()
{
    m_secretMarker = !m_secretPath.isEmpty();
    m_observer.stepsChanged();
    if (!m_secretPath.isEmpty()) {
        m_observer.reportLine(QStringLiteral("--select the source file   ") +
                              pathtext::BareFileName(m_secretPath) + QLatin1Char(' '));
    }
    setBackAvailable(true);
    if (nothingChosenOrSaved()) {
        setNextAvailable(false);
        setBackAvailable(false);
    }
    if (!m_secretPath.isEmpty()) {
        m_observer.secretChosen();
    }
}

void StepState::carrierPathChanged()
{
    m_carrierMarker = !m_carrierPath.isEmpty();
    m_observer.stepsChanged();
    if (!m_carrierPath.isEmpty()) {
        m_observer.reportLine(QStringLiteral("--select a carrier file   ") +
                              pathtext::BareFileName(m_carrierPath) + QLatin1Char(' '));
    }
    // Unlike the secret's change, this one leaves Back alone.
    if (m_carrierPath.isEmpty() && !m_savedCarrierPath.isEmpty()) {
        setNextAvailable(true);
    }
    if (nothingChosenOrSaved()) {
        setNextAvailable(false);
        setBackAvailable(false);
    }
    if (!m_carrierPath.isEmpty()) {
        m_observer.carrierChosen();
    }
}

void StepState::setBackAvailable(bool available)
{
    if (m_backAvailable == available) {
        return;
    }
    m_backAvailable = available;
    m_observer.stepsChanged();
}

void StepState::setNextAvailable(bool available)
{
    if (m_nextAvailable == available) {
        return;
    }
    m_nextAvailable = available;
    m_observer.stepsChanged();
}

void StepState::setSavedSecretPath(const QString& path)
{
    if (m_savedSecretPath == path) {
        return;
    }
    m_savedSecretPath = path;
    m_observer.stepsChanged();
}

void StepState::setSavedCarrierPath(const QString& path)
{
    if (m_savedCarrierPath == path) {
        return;
    }
    m_savedCarrierPath = path;
    m_observer.stepsChanged();
}

bool StepState::nothingChosenOrSaved() const
{
    return m_savedSecretPath.isEmpty() && m_savedCarrierPath.isEmpty() && m_carrierPath.isEmpty() &&
           m_secretPath.isEmpty();
}

void StepState::setBusy(bool busy)
{
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    m_observer.busyFlagChanged(m_busy);
}

} // namespace zorvane
