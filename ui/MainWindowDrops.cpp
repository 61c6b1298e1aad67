// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "flows/FileChoice.h"
#include "flows/FilePairing.h"
#include "flows/FlowTexts.h"
#include "flows/PathText.h"
#include "flows/SecretSelectionFlow.h"
#include "flows/UnhideFlow.h"
#include "platform/DialogService.h"

namespace zorvane {

// From a file manager or the command line: a picture or sound alone is a file to
// unhide from, any other file alone the secret; two or more are paired by kind.
void MainWindow::openFiles(const QStringList& paths)
{
    if (paths.isEmpty() || m_steps.isBusy()) {
        return;
    }
    if (paths.size() == 1) {
        if (IsCarrierKind(paths.first())) {
            UnhideFlow(*this).run(paths.first());
        } else {
            SecretSelectionFlow(*this, HideFormatFor(m_sealItem->isChecked()))
                .takeSecretFile(paths.first());
        }
        return;
    }
    takeFiles(paths);
}

// One file goes where the user stands: a picture or sound becomes the carrier of a
// chosen secret, anything else the secret. Two files are the secret and the carrier,
// wherever they land.
void MainWindow::takeFiles(const QStringList& paths)
{
    if (paths.isEmpty() || m_steps.isBusy()) {
        return;
    }
    SecretSelectionFlow selection(*this, HideFormatFor(m_sealItem->isChecked()));
    if (paths.size() > 1) {
        const FilePairing pairing = PairFiles(paths);
        for (const QString& line : pairing.reportLines) {
            report(line);
        }
        if (!pairing.message.isEmpty()) {
            static_cast<void>(m_dialogs.showMessage(pairing.message, MessageButtons::Ok,
                                                    MessageIcon::Information,
                                                    flowtexts::MessageTitle));
        }
        selection.takeSecretFile(pairing.secret);
        if (!m_steps.secretPath().isEmpty() && m_steps.carrierPath().isEmpty()) {
            selection.takeCarrierFile(pairing.carrier);
        }
    } else if (!m_steps.secretPath().isEmpty() && m_steps.carrierPath().isEmpty() &&
               IsCarrierKind(paths.first())) {
        selection.takeCarrierFile(paths.first());
    } else {
        selection.takeSecretFile(paths.first());
    }
}

// A file on a step is that step's choice; on the unhide step it is the file to
// unhide from.
void MainWindow::takeFileOnStep(const QString& path, StepPanel::Step step)
{
    if (m_steps.isBusy()) {
        return;
    }
    SecretSelectionFlow selection(*this, HideFormatFor(m_sealItem->isChecked()));
    switch (step) {
    case StepPanel::Step::Secret:
        selection.takeSecretFile(path);
        break;
    case StepPanel::Step::Carrier:
        selection.takeCarrierFile(path);
        break;
    case StepPanel::Step::Unhide:
        UnhideFlow(*this).run(path);
        break;
    case StepPanel::Step::Hide:
        // Takes no file: the panel lets a drop on it count as one on the window.
        takeFiles({path});
        break;
    }
}

} // namespace zorvane
