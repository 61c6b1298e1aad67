// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "QtText.h"
#include "settings/AppSettings.h"

#include <QAction>

namespace zorvane {

DialogService& MainWindow::dialogs()
{
    return m_dialogs;
}

EngineContext MainWindow::engineContext() const
{
    EngineContext context;
    context.stopRequested = &m_stopRequested;
    // Called on the engine's thread; the window answers later, on its own. Handing the
    // callback out changes nothing now, so this stays a const member.
    auto* window = const_cast<MainWindow*>(this);
    context.onKeyDerivation = [window] {
        QMetaObject::invokeMethod(
            window, [window] { window->showKeyDerivationWait(); }, Qt::QueuedConnection);
    };
    return context;
}

QString MainWindow::initialFolder() const
{
    return m_initialFolder;
}

std::string MainWindow::settingsFile() const
{
    return (m_services.folders.appFolder + ToQString(storedsettings::FileName)).toStdString();
}

void MainWindow::resetStepPictures()
{
    m_stepPanel->showNormalPictures();
}

void MainWindow::reportLine(const QString& text)
{
    report(text);
}

// Draws the steps and the availability of Back and Next (the shortcuts follow the
// buttons) from the step state.
void MainWindow::stepsChanged()
{
    m_backButton->setEnabled(m_steps.isBackAvailable());
    m_backShortcut->setEnabled(m_steps.isBackAvailable());
    m_nextButton->setEnabled(m_steps.isNextAvailable());
    m_nextShortcut->setEnabled(m_steps.isNextAvailable());
    drawSteps();
}

void MainWindow::drawSteps()
{
    m_stepPanel->draw(m_steps, m_sealItem->isChecked());
}

// A chosen file moves the focus on to the next step, as a wizard's Next would.
void MainWindow::secretChosen()
{
    m_stepPanel->focus(StepPanel::Step::Carrier);
}

void MainWindow::carrierChosen()
{
    m_stepPanel->focus(StepPanel::Step::Hide);
}

qreal MainWindow::pictureRatio() const
{
    return devicePixelRatioF();
}

} // namespace zorvane
