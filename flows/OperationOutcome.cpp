// SPDX-License-Identifier: MIT
#include "OperationOutcome.h"

#include "FlowTexts.h"
#include "PathText.h"

namespace zorvane {
namespace {

const QString DamagedLine = QStringLiteral("--the hidden information in this file is damaged");
const QString FailedPrefix = QStringLiteral("--failed: ");

} // namespace

void OperationWatch::start()
{
    m_running = true;
    m_lastPathLine.clear();
}

std::optional<OperationOutcome> OperationWatch::see(const QString& line)
{
    if (!m_running) {
        return std::nullopt;
    }
    std::optional<OperationOutcome> outcome;
    if (line == flowtexts::Done) {
        // The written file is the last path of the closing lines: the target of a
        // hide, the unhidden file, the re-keyed or cleaned carrier.
        outcome = OperationOutcome{
            OperationOutcome::Kind::Written, pathtext::BareFileName(m_lastPathLine), {}};
    } else if (line == QLatin1String("--stopped")) {
        outcome = OperationOutcome{OperationOutcome::Kind::Stopped, {}, {}};
    } else if (line.startsWith(FailedPrefix)) {
        outcome =
            OperationOutcome{OperationOutcome::Kind::Failed, {}, line.sliced(FailedPrefix.size())};
    } else if (line == DamagedLine) {
        outcome = OperationOutcome{OperationOutcome::Kind::Failed, {}, line.sliced(2)};
    } else if (!line.startsWith(QLatin1String("--"))) {
        m_lastPathLine = line;
    }
    if (outcome) {
        m_running = false;
    }
    return outcome;
}

QString OutcomeNotice(const OperationOutcome& outcome)
{
    switch (outcome.kind) {
    case OperationOutcome::Kind::Written:
        return outcome.fileName.isEmpty() ? QStringLiteral("done.")
                                          : outcome.fileName + QStringLiteral(" written");
    case OperationOutcome::Kind::Stopped:
        return QStringLiteral("stopped");
    case OperationOutcome::Kind::Failed:
        return QStringLiteral("failed: ") + outcome.reason;
    }
    return {};
}

} // namespace zorvane
