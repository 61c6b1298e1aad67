// SPDX-License-Identifier: MIT
#include "FakeFlowHost.h"

#include <utility>

namespace zorvane {

FakeFlowHost::FakeFlowHost(QString folder)
    : m_folder(std::move(folder))
{}

MessageAnswer FakeFlowHost::Dialogs::showMessage(const QString& text, MessageButtons buttons,
                                                 MessageIcon icon, const QString& title)
{
    m_events.append(QStringLiteral("box: ") + text);
    return ScriptedDialogService::showMessage(text, buttons, icon, title);
}

void FakeFlowHost::report(const QString& text)
{
    m_events.append(QStringLiteral("line: ") + text);
}

std::string FakeFlowHost::settingsFile() const
{
    return (m_folder + QStringLiteral("zorvane.ini")).toStdString();
}

QString FakeFlowHost::describeSteps() const
{
    const auto set = [](const QString& path, const char* mark) {
        return path.isEmpty() ? QStringLiteral("-") : QLatin1String(mark);
    };
    QStringList parts{set(m_steps.secretPath(), "S"),
                      set(m_steps.carrierPath(), "C"),
                      set(m_steps.savedSecretPath(), "S"),
                      set(m_steps.savedCarrierPath(), "C"),
                      m_steps.secretMarker() ? QStringLiteral("yes") : QStringLiteral("no"),
                      m_steps.carrierMarker() ? QStringLiteral("yes") : QStringLiteral("no")};
    if (m_steps.isBackAvailable()) {
        parts << QStringLiteral("back");
    }
    if (m_steps.isNextAvailable()) {
        parts << QStringLiteral("next");
    }
    return parts.join(QLatin1Char(' '));
}

void FakeFlowHost::stepsChanged()
{
    m_events.append(QStringLiteral("steps: ") + describeSteps());
}

void FakeFlowHost::busyFlagChanged(bool busy)
{
    m_events.append(busy ? QStringLiteral("busy: up") : QStringLiteral("busy: down"));
}

void FakeFlowHost::progressDisplayChanged(bool running)
{
    m_events.append(running ? QStringLiteral("progress: on") : QStringLiteral("progress: off"));
}

} // namespace zorvane
