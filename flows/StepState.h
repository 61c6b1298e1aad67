// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace zorvane {

// Told of every change of the step state, in the order the changes happen; the window
// draws from it, a test records it.
class StepStateObserver
{
public:
    virtual ~StepStateObserver() = default;

    // A Messages Report line that the change handling of a path adds.
    virtual void reportLine(const QString& text) = 0;
    // A path, a marker or the availability of Back or Next changed.
    virtual void stepsChanged() = 0;
    // The secret or carrier box now holds a path: the user moves on to the next step.
    virtual void secretChosen() = 0;
    virtual void carrierChosen() = 0;
    // The busy flag went up or down.
    virtual void busyFlagChanged(bool busy) = 0;
    // The progress display started or stopped.
    virtual void progressDisplayChanged(bool running) = 0;
};

// The state of the steps that the flows and the toolbar share: the three path boxes,
// the two paths that Back set aside, the markers, the availability of Back and Next,
// the busy flag and the progress display. Setting the secret or carrier path runs its
// change handling here, in its fixed order; the observer hears of each change.
class StepState
{
public:
    explicit StepState(StepStateObserver& observer)
        : m_observer(observer)
    {}

    // The path boxes. Setting the secret or carrier path to a new value runs its
    // change handling; the path of the operation's file has none.
    [[nodiscard]] const QString& secretPath() const { return m_secretPath; }
    void setSecretPath(const QString& path);
    [[nodiscard]] const QString& carrierPath() const { return m_carrierPath; }
    void setCarrierPath(const QString& path);
    [[nodiscard]] const QString& operationPath() const { return m_operationPath; }
    void setOperationPath(const QString& path) { m_operationPath = path; }

    // The paths that Back set aside for Next.
    [[nodiscard]] const QString& savedSecretPath() const { return m_savedSecretPath; }
    [[nodiscard]] const QString& savedCarrierPath() const { return m_savedCarrierPath; }

    // The markers beside the secret and carrier steps: true shows "yes".
    [[nodiscard]] bool secretMarker() const { return m_secretMarker; }
    [[nodiscard]] bool carrierMarker() const { return m_carrierMarker; }

    [[nodiscard]] bool isBackAvailable() const { return m_backAvailable; }
    [[nodiscard]] bool isNextAvailable() const { return m_nextAvailable; }

    // Back takes back the carrier if one is chosen, else the secret; Next gives back
    // the secret first, then the carrier.
    void back();
    void next();

    // After a completed hide: both markers "no", the saved paths, then the secret,
    // the carrier and the operation's file cleared; Back and Next end up unavailable.
    void forgetAfterHide();
    // At the start of unhide: the secret, the carrier and the operation's file cleared,
    // then the saved paths. The order decides what Back and Next offer afterwards.
    void forgetBeforeUnhide();

    // The busy flag: up while an operation runs.
    [[nodiscard]] bool isBusy() const { return m_busy; }
    void raiseBusyFlag() { setBusy(true); }
    void lowerBusyFlag() { setBusy(false); }

    // The progress display: running while the bar is shown and the timer moves it.
    [[nodiscard]] bool isProgressRunning() const { return m_progressRunning; }
    void startProgress();
    void stopProgress();

private:
    void secretPathChanged();
    void carrierPathChanged();
    void setBackAvailable(bool available);
    void setNextAvailable(bool available);
    void setSavedSecretPath(const QString& path);
    void setSavedCarrierPath(const QString& path);
    void setBusy(bool busy);
    [[nodiscard]] bool nothingChosenOrSaved() const;

    StepStateObserver& m_observer;
    QString m_secretPath;
    QString m_carrierPath;
    QString m_operationPath;
    QString m_savedSecretPath;
    QString m_savedCarrierPath;
    bool m_secretMarker = false;
    bool m_carrierMarker = false;
    bool m_backAvailable = false;
    bool m_nextAvailable = false;
    bool m_busy = false;
    bool m_progressRunning = false;
};

// Runs an operation under the busy protocol: construction raises the busy flag and
// starts the progress display; stopProgress() lets the flow write its closing lines
// and message boxes; the destructor stops the display if still running and lowers
// the flag last, on every path out of the flow.
class OperationScope
{
public:
    explicit OperationScope(StepState& state)
        : m_state(state)
    {
        m_state.raiseBusyFlag();
        m_state.startProgress();
    }
    ~OperationScope()
    {
        m_state.stopProgress();
        m_state.lowerBusyFlag();
    }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

    void stopProgress() { m_state.stopProgress(); }

private:
    StepState& m_state;
};

} // namespace zorvane
