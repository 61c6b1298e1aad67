// SPDX-License-Identifier: MIT
#pragma once

#include "ScriptedDialogService.h"
#include "flows/FlowHost.h"
#include "flows/StepState.h"

#include <QStringList>

namespace zorvane {

// A stand-in for the main window under the flows: scripted dialog answers go in, and
// everything the flows show or change comes out as one list of events in order:
// "line: <text>" for a report line, "box: <text>" for a message box, "busy: up" or
// "busy: down", "progress: on" or "progress: off", and "steps: <state>" whenever the
// paths, markers or Back and Next change (see describeSteps).
class FakeFlowHost : public FlowHost, private StepStateObserver
{
public:
    // `folder`, with a trailing "/", holds the settings file and starts the file dialogs.
    explicit FakeFlowHost(QString folder);

    // Answers for the dialogs; its record holds every dialog, boxes or not.
    class Dialogs : public ScriptedDialogService
    {
    public:
        explicit Dialogs(QStringList& events)
            : m_events(events)
        {}
        [[nodiscard]] MessageAnswer showMessage(const QString& text, MessageButtons buttons,
                                                MessageIcon icon, const QString& title) override;

    private:
        QStringList& m_events;
    };

    Dialogs answers{m_events};
    [[nodiscard]] const QStringList& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

    // The step state in short: secret, carrier, saved secret and saved carrier as
    // "S" or "-" each, then the markers as "yes"/"no", then "back" and "next" when
    // available, e.g. "S C - - yes yes back".
    [[nodiscard]] QString describeSteps() const;

    // FlowHost
    [[nodiscard]] DialogService& dialogs() override { return answers; }
    void report(const QString& text) override;
    [[nodiscard]] EngineContext engineContext() const override { return {}; }
    void runOffWindow(const std::function<void()>& work) override { work(); }
    [[nodiscard]] QString initialFolder() const override { return m_folder; }
    [[nodiscard]] std::string settingsFile() const override;
    [[nodiscard]] StepState& steps() override { return m_steps; }
    void resetStepPictures() override {}

private:
    // StepStateObserver
    void reportLine(const QString& text) override { report(text); }
    void stepsChanged() override;
    void secretChosen() override {}
    void carrierChosen() override {}
    void busyFlagChanged(bool busy) override;
    void progressDisplayChanged(bool running) override;

    QString m_folder;
    QStringList m_events;
    StepState m_steps{*this};
};

} // namespace zorvane
