#pragma once

#include "engine/HiddenCarrier.h"

#include <QString>
#include <optional>
#include <string>

namespace zorvane {

class FlowHost;

// What the opening steps of unhide, change password and clean show.
struct CarrierQuestions
{
    QString fileTitle;     // title of the file dialog
    QString passwordTitle; // title of the password box
    QString confirmation;  // the Yes/No question before any work
    QString cancelledLine; // report line when the answer is No
};

// The opening steps of unhide, change password and clean: the carrier file (as
// ChooseHiddenCarrier takes it), its password, kept as the window's scrambled
// password, and the user's Yes. Returns the carrier path, or nothing once a step
// was cancelled or refused; each step tells the user as it does on its own.
[[nodiscard]] std::optional<QString> AskForHiddenCarrier(FlowHost& host,
                                                         const CarrierQuestions& questions);

// The header check that unhide, change password and clean run before any work,
// with the busy flag down. Returns the carrier, open and locked until the operation
// ends, or nothing after telling the user why: no hidden block or the wrong password,
// a damaged block, a file in use by another operation, or one that cannot be read. The progress
// display is stopped on a refusal, harmless since it never started.
[[nodiscard]] std::optional<HiddenCarrier>
ReadHeaderOrReport(FlowHost& host, const QString& carrierPath, const std::string& key);

} // namespace zorvane
