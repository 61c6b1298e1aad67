// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "StepButton.h"
#include "StepHover.h"
#include "flows/HideFlow.h"
#include "flows/PathText.h"

#include <QAction>
#include <QLabel>

namespace zorvane {
namespace {

const QLatin1String HideStepTip{"create the target file which will look like the original "
                                "carrier, but will have hidden information in it"};

// "Secret: notes.txt chosen" or "Secret: no file chosen".
QString ChoiceText(const char* step, const QString& path)
{
    return QLatin1String(step) + QStringLiteral(": ") +
           (path.isEmpty()
                ? QStringLiteral("no file chosen")
                : pathtext::DisplayPath(pathtext::BareFileName(path)) + QStringLiteral(" chosen"));
}

} // namespace

// Screen readers hear the state of each step in its name and what the step does in
// its description; the markers, which show the same state as pictures, say it too.
void MainWindow::describeSteps()
{
    const QString secretChoice = ChoiceText("Secret", m_steps.secretPath());
    const QString carrierChoice = ChoiceText("Carrier", m_steps.carrierPath());
    m_secretStep->setAccessibleName(secretChoice);
    m_secretMarker->setAccessibleName(secretChoice);
    m_carrierStep->setAccessibleName(carrierChoice);
    m_carrierMarker->setAccessibleName(carrierChoice);
    m_secretStep->setAccessibleDescription(QLatin1String(StepHovers[0].hint));
    m_carrierStep->setAccessibleDescription(QLatin1String(StepHovers[1].hint));

    m_hideStep->setAccessibleName(QStringLiteral("Hide"));
    m_unhideStep->setAccessibleName(QStringLiteral("Unhide"));
    m_unhideStep->setAccessibleDescription(QLatin1String(StepHovers[3].hint));
    // While sealing is on, the hide step says so wherever it explains itself.
    const bool sealed = m_sealItem->isChecked();
    const QString sealedNote = sealed ? QLatin1Char(' ') + SealedHideNote : QString();
    m_hideStep->setAccessibleDescription(QLatin1String(StepHovers[2].hint) +
                                         (sealed ? QLatin1Char('.') + sealedNote : QString()));
    m_hideStep->setToolTip(HideStepTip + (sealed ? QLatin1Char('\n') + SealedHideNote : QString()));
}

} // namespace zorvane
