// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace zorvane {

class FlowServices;
struct FileDialogRequest;

// What a file-open step refuses a file for being too small.
struct SizeRule
{
    std::uint64_t minimumSize = 0;
    QString tooSmallMessage; // stop box
    QString tooSmallLine;    // report line
};

// Shows the window's file dialog and returns the chosen path when it names an
// existing file of at least the minimum size. Returns nothing when the user
// cancelled (silently) or the file was refused (with a stop box and a report
// line); the caller's previous choice is then left as it was.
[[nodiscard]] std::optional<QString>
ChooseExistingFile(FlowServices& host, const FileDialogRequest& request, const SizeRule& sizeRule);

// The checks ChooseExistingFile makes on the chosen path, for a file that came
// another way (dropped on the window, or named on the command line).
[[nodiscard]] std::optional<QString> CheckExistingFile(FlowServices& host, const QString& path,
                                                       const SizeRule& sizeRule);

// Whether the file is a picture or sound file by its name, as the carrier dialog
// offers them; only such files are taken as carriers without the dialog.
[[nodiscard]] bool IsCarrierKind(const QString& path);

// The first steps of unhide, change password and clean: choose a file that holds
// a hidden block (any name, at least 100 bytes), remember its folder and report it.
// A `presetPath` is taken as the dialog's answer, with the same checks.
[[nodiscard]] std::optional<QString> ChooseHiddenCarrier(FlowServices& host, const QString& title,
                                                         const QString& presetPath = {});

} // namespace zorvane
