// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "StepButton.h"
#include "flows/ChangePasswordFlow.h"
#include "flows/CleanFlow.h"
#include "flows/HideFlow.h"
#include "flows/SecretSelectionFlow.h"
#include "flows/StepNavigation.h"
#include "flows/UnhideFlow.h"
#include "settings/IniSettings.h"
#include "settings/SettingKeys.h"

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

void MainWindow::runToolbarButton(const QString& key)
{
    if (isBusy()) {
        return;
    }
    if (key == QLatin1String("Hide")) {
        hideSecret();
    } else if (key == QLatin1String("Unhide")) {
        unhideFile();
    } else if (key == QLatin1String("Back")) {
        StepNavigation(*this).back();
    } else if (key == QLatin1String("Next")) {
        StepNavigation(*this).next();
    }
}

void MainWindow::goBack()
{
    if (isBackAvailable()) {
        runToolbarButton(QStringLiteral("Back"));
    }
}

void MainWindow::goNext()
{
    if (isNextAvailable()) {
        runToolbarButton(QStringLiteral("Next"));
    }
}

// A chosen file moves the focus on to the next step, as a wizard's Next would.
void MainWindow::onSecretPathChanged()
{
    StepNavigation(*this).secretPathChanged();
    describeSteps();
    if (!secretPath().isEmpty()) {
        carrierStep_->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::onCarrierPathChanged()
{
    StepNavigation(*this).carrierPathChanged();
    describeSteps();
    if (!carrierPath().isEmpty()) {
        hideStep_->setFocus(Qt::OtherFocusReason);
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
