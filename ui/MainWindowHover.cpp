// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "QtText.h"
#include "identity/AppInfo.h"

#include <QLabel>

namespace zorvane {

void MainWindow::showRestingState()
{
    m_statusPanel->setText(ToQString(appinfo::HomePageCaption));
    resetStepPictures();
}

// The panel has lit the step up; its hint stays until the pointer moves over another
// part of the window.
void MainWindow::onHoverStep(StepPanel::Step step)
{
    m_statusPanel->setText(StepPanel::hint(step));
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
