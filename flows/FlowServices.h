// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zorvane {

class DialogService;

// The services a flow uses: dialogs, the Messages Report, the progress display and
// engine calls. None of them holds the state of a run.
class FlowServices
{
public:
    virtual ~FlowServices() = default;

    [[nodiscard]] virtual DialogService& dialogs() = 0;

    // Adds one line to the Messages Report (time of day, one blank, the text).
    virtual void report(const QString& text) = 0;

    // Context for engine calls.
    [[nodiscard]] virtual EngineContext engineContext() const = 0;

    // Runs `work` away from the window's thread and returns once it is done. The
    // window keeps painting, the progress timer keeps ticking and events are
    // handled meanwhile; the busy flag keeps the commands out. `work` touches no
    // widget.
    virtual void runOffWindow(const std::function<void()>& work) = 0;

    // Start folder of the file-open dialogs for this run, with a trailing "/".
    [[nodiscard]] virtual QString initialFolder() const = 0;
    // Full path of zorvane.ini.
    [[nodiscard]] virtual std::string settingsFile() const = 0;
};

// Runs `work` (an engine call) through services.runOffWindow and gives back its result.
template<typename Work>
[[nodiscard]] std::invoke_result_t<Work&> RunOffWindow(FlowServices& services, Work work)
{
    std::optional<std::invoke_result_t<Work&>> result;
    services.runOffWindow([&result, &work] { result.emplace(work()); });
    return std::move(*result);
}

} // namespace zorvane
