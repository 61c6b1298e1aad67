// SPDX-License-Identifier: MIT
#include "FakeFlowHost.h"

#include <utility>

namespace zorvane {

FakeFlowHost::FakeFlowHost(QString folder)
    : folder_(std::move(folder))
{}

MessageAnswer FakeFlowHost::Dialogs::showMessage(const QString& text, MessageButtons buttons,
                                                 MessageIcon icon, const QString& title)
{
    events_.append(QStringLiteral("box: ") + text);
    return ScriptedDialogService::showMessage(text, buttons, icon, title);
}

void FakeFlowHost::report(const QString& text)
{
    events_.append(QStringLiteral("line: ") + text);
}

std::string FakeFlowHost::settingsFile() const
{
    return (folder_ + QStringLiteral("zorvane.ini")).toStdString();
}

QString FakeFlowHost::describeSteps() const
{
    const auto set = [](const QString& path, const char* mark) {
        return path.isEmpty() ? QStringLiteral("-") : QLatin1String(mark);
    };
    QStringList parts{set(steps_.secretPath(), "S"),
                      set(steps_.carrierPath(), "C"),
                      set(steps_.savedSecretPath(), "S"),
                      set(steps_.savedCarrierPath(), "C"),
                      steps_.secretMarker() ? QStringLiteral("yes") : QStringLiteral("no"),
                      steps_.carrierMarker() ? QStringLiteral("yes") : QStringLiteral("no")};
    if (steps_.isBackAvailable()) {
        parts << QStringLiteral("back");
    }
    if (steps_.isNextAvailable()) {
        parts << QStringLiteral("next");
    }
    return parts.join(QLatin1Char(' '));
}

void FakeFlowHost::stepsChanged()
{
    events_.append(QStringLiteral("steps: ") + describeSteps());
}

void FakeFlowHost::busyFlagChanged(bool busy)
{
    events_.append(busy ? QStringLiteral("busy: up") : QStringLiteral("busy: down"));
}

void FakeFlowHost::progressDisplayChanged(bool running)
{
    events_.append(running ? QStringLiteral("progress: on") : QStringLiteral("progress: off"));
}

} // namespace zorvane
