// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "StepButton.h"
#include "flows/ChangePasswordFlow.h"
#include "flows/CleanFlow.h"
#include "flows/HideFlow.h"
#include "flows/SecretSelectionFlow.h"
#include "flows/UnhideFlow.h"

#include <QAction>

namespace zorvane {

void MainWindow::chooseSecret()
{
    SecretSelectionFlow(*this, HideFormatFor(sealItem_->isChecked())).chooseSecretFile();
}

void MainWindow::chooseCarrier()
{
    SecretSelectionFlow(*this, HideFormatFor(sealItem_->isChecked())).chooseCarrierFile();
}

void MainWindow::hideSecret()
{
    HideFlow(*this, HideFormatFor(sealItem_->isChecked())).run();
}

void MainWindow::unhideFile()
{
    UnhideFlow(*this).run();
}

// Every toolbar button does nothing while an operation runs.
void MainWindow::runToolbarButton(void (MainWindow::*run)())
{
    if (steps_.isBusy()) {
        return;
    }
    (this->*run)();
}

void MainWindow::stepBack()
{
    steps_.back();
}

void MainWindow::stepNext()
{
    steps_.next();
}

void MainWindow::goBack()
{
    if (steps_.isBackAvailable()) {
        runToolbarButton(&MainWindow::stepBack);
    }
}

void MainWindow::goNext()
{
    if (steps_.isNextAvailable()) {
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
