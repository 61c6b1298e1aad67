// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "settings/AppSettings.h"

#include <QAction>

namespace zorvane {

// The menu items have already toggled their check marks; a mark that cannot be
// stored holds for this run only.
void MainWindow::toggleSealing()
{
    static_cast<void>(AppSettings(settingsFile()).setSeal(m_sealItem->isChecked()));
    drawSteps();
}

void MainWindow::toggleAutoSaveReport()
{
    static_cast<void>(
        AppSettings(settingsFile()).setAutoSaveReport(m_autoSaveReportItem->isChecked()));
}

} // namespace zorvane
