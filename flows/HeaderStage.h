// SPDX-License-Identifier: MIT
#pragma once

#include "FlowHost.h"
#include "ReportEngineFailure.h"
#include "engine/zorvane/HiddenCarrier.h"

#include <QString>
#include <optional>
#include <string>

namespace zorvane {

// What the opening steps of unhide, change password and clean show.
struct CarrierQuestions
{
    QString fileTitle;     // title of the file dialog
    QString passwordTitle; // title of the password box
    QString confirmation;  // the Yes/No question before any work
    QString cancelledLine; // report line when the answer is No
    // Report line once the user said Yes, before the header check; none when empty.
    QString startLine = {};
    // The carrier, when it was given beforehand; the file dialog is then skipped.
    QString presetPath = {};
};

// The carrier file the user chose and the password typed for it, in guarded memory;
// the flow that asked owns it until it ends.
struct ChosenCarrier
{
    QString path;
    GuardedPassword password;
};

// The carrier the user chose, unlocked by the password typed for it: its path as
// chosen, that password, and the engine's carrier with its hidden block open.
struct UnlockedCarrier
{
    QString path;
    GuardedPassword password;
    HiddenCarrier carrier;
};

// The opening steps of unhide, change password and clean: the carrier file (as
// ChooseHiddenCarrier takes it, kept as the operation's file), its password and the
// user's Yes. Returns the carrier and its password, or nothing once a step was
// cancelled or refused; each step tells the user as it does on its own.
[[nodiscard]] std::optional<ChosenCarrier> AskForHiddenCarrier(FlowHost& host,
                                                               const CarrierQuestions& questions);

// The header check that unhide, change password and clean run before any work,
// with the busy flag down. Returns the carrier, open and locked until the operation
// ends, or nothing after telling the user why: no hidden block or the wrong password,
// a damaged block, a file in use by another operation, or one that cannot be read. The progress
// display is stopped on a refusal, harmless since it never started.
[[nodiscard]] std::optional<HiddenCarrier>
ReadHeaderOrReport(FlowHost& host, const QString& carrierPath, const GuardedPassword& password);

// The header stage that unhide, change password and clean start with: the questions
// of AskForHiddenCarrier, the start line, and the header check with the password just
// given. Nothing when a step was cancelled or refused; the user has been told.
[[nodiscard]] std::optional<UnlockedCarrier> OpenHiddenCarrier(FlowHost& host,
                                                               const CarrierQuestions& questions);

// Runs `operation`, an engine call given the engine context, off the window within
// the flow's `scope` (busy flag up, progress display on). A failure is reported before
// it is given back; the display has stopped either way, so the flow writes its closing
// lines and boxes while the flag stays up until the flow ends.
template<typename Operation>
[[nodiscard]] auto RunCarrierOperation(FlowServices& host, OperationScope& scope,
                                       Operation operation)
{
    auto outcome = RunOffWindow(
        host, [&operation, context = host.engineContext()] { return operation(context); });
    scope.stopProgress();
    if (!outcome) {
        ReportEngineFailure(host, outcome.error());
    }
    return outcome;
}

} // namespace zorvane
