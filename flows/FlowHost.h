#pragma once

#include "engine/EngineResult.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zorvane {

class DialogService;

// What the operation flows need from the main window. The window implements it;
// flows never touch widgets directly.
class FlowHost
{
public:
    virtual ~FlowHost() = default;

    [[nodiscard]] virtual DialogService& dialogs() = 0;

    // Adds one line to the Messages Report (time of day, one blank, the text).
    virtual void report(const QString& text) = 0;

    // The busy flag: up while an operation runs. Raising and lowering run its
    // change handling (the wait pointer) when the flag really changes.
    [[nodiscard]] virtual bool isBusy() const = 0;
    virtual void raiseBusyFlag() = 0;
    virtual void lowerBusyFlag() = 0;

    // The progress display: the bar over the status bar, moved by the timer.
    virtual void startProgress() = 0;
    virtual void stopProgress() = 0;

    // Context for engine calls: work files in the application folder.
    [[nodiscard]] virtual EngineContext engineContext() const = 0;

    // Runs `work` away from the window's thread and returns once it is done. The
    // window keeps painting, the progress timer keeps ticking and events are
    // handled meanwhile; the busy flag keeps the commands out. `work` touches no
    // widget.
    virtual void runOffWindow(const std::function<void()>& work) = 0;

    // The chosen secret and carrier, and the file that holds or receives the hidden
    // secret in the last operation. Setting the secret or carrier path to a new
    // value runs its change handling (step navigation).
    [[nodiscard]] virtual QString secretPath() const = 0;
    virtual void setSecretPath(const QString& path) = 0;
    [[nodiscard]] virtual QString carrierPath() const = 0;
    virtual void setCarrierPath(const QString& path) = 0;
    [[nodiscard]] virtual QString hiddenCarrierPath() const = 0;
    virtual void setHiddenCarrierPath(const QString& path) = 0;

    // Paths the toolbar's Back button set aside for Next.
    [[nodiscard]] virtual QString savedSecretPath() const = 0;
    virtual void setSavedSecretPath(const QString& path) = 0;
    [[nodiscard]] virtual QString savedCarrierPath() const = 0;
    virtual void setSavedCarrierPath(const QString& path) = 0;

    // The scrambled password of the current operation, as the key bytes.
    [[nodiscard]] virtual std::string scrambledPassword() const = 0;
    virtual void setScrambledPassword(std::string key) = 0;

    // Start folder of the file-open dialogs for this run, with a trailing "/".
    [[nodiscard]] virtual QString initialFolder() const = 0;
    // Full path of zorvane.ini.
    [[nodiscard]] virtual std::string settingsFile() const = 0;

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

// Runs `work` (an engine call) through host.runOffWindow and gives back its result.
template<typename Work>
[[nodiscard]] std::invoke_result_t<Work&> RunOffWindow(FlowHost& host, Work work)
{
    std::optional<std::invoke_result_t<Work&>> result;
    host.runOffWindow([&result, &work] { result.emplace(work()); });
    return std::move(*result);
}

// Runs an operation under the busy protocol: construction raises the busy flag and
// starts the progress display; stopProgress() lets the flow write its closing lines
// and message boxes; the destructor stops the display if still running and lowers
// the flag last, on every path out of the flow.
class OperationScope
{
public:
    explicit OperationScope(FlowHost& host)
        : host_(host)
    {
        host_.raiseBusyFlag();
        host_.startProgress();
    }

    ~OperationScope()
    {
        stopProgress();
        host_.lowerBusyFlag();
    }

    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

    void stopProgress()
    {
        if (!progressRunning_) {
            return;
        }
        progressRunning_ = false;
        host_.stopProgress();
    }

private:
    FlowHost& host_;
    bool progressRunning_ = true;
};

} // namespace zorvane
