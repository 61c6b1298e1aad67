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
    const QString secretChoice = ChoiceText("Secret", steps_.secretPath());
    const QString carrierChoice = ChoiceText("Carrier", steps_.carrierPath());
    secretStep_->setAccessibleName(secretChoice);
    secretMarker_->setAccessibleName(secretChoice);
    carrierStep_->setAccessibleName(carrierChoice);
    carrierMarker_->setAccessibleName(carrierChoice);
    secretStep_->setAccessibleDescription(QLatin1String(StepHovers[0].hint));
    carrierStep_->setAccessibleDescription(QLatin1String(StepHovers[1].hint));

    hideStep_->setAccessibleName(QStringLiteral("Hide"));
    unhideStep_->setAccessibleName(QStringLiteral("Unhide"));
    unhideStep_->setAccessibleDescription(QLatin1String(StepHovers[3].hint));
    // While sealing is on, the hide step says so wherever it explains itself.
    const bool sealed = sealItem_->isChecked();
    const QString sealedNote = sealed ? QLatin1Char(' ') + SealedHideNote : QString();
    hideStep_->setAccessibleDescription(QLatin1String(StepHovers[2].hint) +
                                        (sealed ? QLatin1Char('.') + sealedNote : QString()));
    hideStep_->setToolTip(HideStepTip + (sealed ? QLatin1Char('\n') + SealedHideNote : QString()));
}

} // namespace zorvane
