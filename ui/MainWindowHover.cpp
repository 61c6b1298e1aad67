// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "QtText.h"
#include "StepButton.h"
#include "StepHover.h"
#include "flows/PathText.h"
#include "identity/AppInfo.h"

#include <QLabel>

namespace zorvane {

// There is no event for the pointer leaving a step button: the highlight stays
// until the pointer moves over another control that has a handler here.
void MainWindow::highlightStepButton(int step)
{
    StepButton* const buttons[] = {m_secretStep, m_carrierStep, m_hideStep, m_unhideStep};
    setStepPicture(buttons[step], QLatin1String(StepHovers[step].highlightedPicture));
    for (int other = 0; other < 4; ++other) {
        if (other != step) {
            setStepPicture(buttons[other], QLatin1String(StepHovers[other].normalPicture));
        }
    }
}

void MainWindow::showRestingState()
{
    m_statusPanel->setText(ToQString(appinfo::HomePageCaption));
    resetStepPictures();
}

void MainWindow::onHoverSecretStep()
{
    highlightStepButton(0);
    m_secretStep->setToolTip(m_steps.secretPath().isEmpty()
                                 ? QLatin1String(StepHovers[0].hint)
                                 : pathtext::DisplayPath(m_steps.secretPath()));
    m_statusPanel->setText(QLatin1String(StepHovers[0].hint));
}

void MainWindow::onHoverCarrierStep()
{
    highlightStepButton(1);
    m_carrierStep->setToolTip(m_steps.carrierPath().isEmpty()
                                  ? QLatin1String(StepHovers[1].hint)
                                  : pathtext::DisplayPath(m_steps.carrierPath()));
    m_statusPanel->setText(QLatin1String(StepHovers[1].hint));
}

void MainWindow::onHoverHideStep()
{
    highlightStepButton(2);
    m_statusPanel->setText(QLatin1String(StepHovers[2].hint));
}

void MainWindow::onHoverUnhideStep()
{
    highlightStepButton(3);
    m_statusPanel->setText(QLatin1String(StepHovers[3].hint));
}

void MainWindow::onHoverBackground()
{
    showRestingState();
}

void MainWindow::onHoverReportList()
{
    showRestingState();
}

// The toolbar and the status bar leave the status text alone, so a step button's
// hint stays readable while the pointer passes over them.
void MainWindow::onHoverToolbar()
{
    resetStepPictures();
}

void MainWindow::onHoverStatusBar()
{
    resetStepPictures();
}

void MainWindow::onWindowDeactivated()
{
    showRestingState();
}

} // namespace zorvane
