// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

namespace zorvane {

// How an operation (hide, unhide, change password, clean) ended.
struct OperationOutcome
{
    enum class Kind
    {
        Written,
        Stopped,
        Failed,
    };
    Kind kind = Kind::Written;
    // Written: the bare name of the file the operation wrote; empty when its
    // report named none.
    QString fileName;
    // Failed: why, as the report said it.
    QString reason;
};

// Follows the report lines of one operation, from its start to the closing line
// ("--done.", "--stopped" or a failure), and tells the outcome at that line. The
// closing line may come after the busy flag is down, so it watches lines, not the
// flag.
class OperationWatch
{
public:
    // An operation starts: the lines from here on are its.
    void start();
    // Sees one report line, as the report shows it; the outcome once the line
    // closes the operation.
    [[nodiscard]] std::optional<OperationOutcome> see(const QString& line);

private:
    bool m_running = false;
    QString m_lastPathLine;
};

// The notice from the tray icon, and what screen readers hear: "~cat.bmp written",
// "stopped" or "failed: <reason>".
[[nodiscard]] QString OutcomeNotice(const OperationOutcome& outcome);

// The report's answer to Escape pressed once nothing could stop the operation any
// more: the file was written before the stop could act.
inline const QString TooLateToStopLine =
    QStringLiteral("--too late to stop: the file is already written");

// What the window says while a stop waits, short enough for the status bar; the
// detail (tool tip, screen readers) says why: a sealed file's key derivation runs to
// its end, and the stop acts right after it.
inline const QString StoppingStatus = QStringLiteral("Stopping...");
inline const QString StoppingStatusDetail =
    QStringLiteral("Deriving a sealed file's key cannot be stopped; the stop acts right after it.");

// What the window says while a password check keeps it waiting, before an operation
// starts: a sealed file's key is being derived, which nothing can stop.
inline const QString KeyCheckStatus = QStringLiteral("Checking the password...");
inline const QString KeyCheckStatusDetail =
    QStringLiteral("Deriving a sealed file's key takes a few seconds and cannot be stopped.");

} // namespace zorvane
