// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "flows/ChangePasswordFlow.h"
#include "flows/CleanFlow.h"
#include "flows/HideFlow.h"
#include "flows/SecretSelectionFlow.h"
#include "flows/UnhideFlow.h"

#include <QAction>

namespace zorvane {

void MainWindow::chooseSecret()
{
    SecretSelectionFlow(*this, HideFormatFor(m_sealItem->isChecked())).chooseSecretFile();
}

void MainWindow::chooseCarrier()
{
    SecretSelectionFlow(*this, HideFormatFor(m_sealItem->isChecked())).chooseCarrierFile();
}

void MainWindow::hideSecret()
{
    HideFlow(*this, HideFormatFor(m_sealItem->isChecked())).run();
}

void MainWindow::unhideFile()
{
    UnhideFlow(*this).run();
}

void MainWindow::runStep(StepPanel::Step step)
{
    switch (step) {
    case StepPanel::Step::Secret:
        chooseSecret();
        break;
    case StepPanel::Step::Carrier:
        chooseCarrier();
        break;
    case StepPanel::Step::Hide:
        hideSecret();
        break;
    case StepPanel::Step::Unhide:
        unhideFile();
        break;
    }
}

// Every toolbar button does nothing while an operation runs.
void MainWindow::runToolbarButton(void (MainWindow::*run)())
{
    if (m_steps.isBusy()) {
        return;
    }
    (this->*run)();
}

void MainWindow::stepBack()
{
    m_steps.back();
}

void MainWindow::stepNext()
{
    m_steps.next();
}

void MainWindow::goBack()
{
    if (m_steps.isBackAvailable()) {
        runToolbarButton(&MainWindow::stepBack);
    }
}

void MainWindow::goNext()
{
    if (m_steps.isNextAvailable()) {
        runToolbarButton(&MainWindow::stepNext);
    }
}

void MainWindow::changePassword()
{
    ChangePasswordFlow(*this).run();
}

void MainWindow::cleanFile()
{
    CleanFlow(*this).run();
}

} // namespace zorvane
