// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "QtText.h"
#include "StepButton.h"
#include "settings/AppSettings.h"

#include <QAction>
#include <QLabel>

namespace zorvane {
namespace {

constexpr QSize StepPictureSize{95, 42};
constexpr QSize MarkerPictureSize{7, 13};

} // namespace

DialogService& MainWindow::dialogs()
{
    return m_services.dialogs;
}

EngineContext MainWindow::engineContext() const
{
    EngineContext context;
    context.stopRequested = &m_stopRequested;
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
    setStepPicture(m_secretStep, QStringLiteral("secret1"));
    setStepPicture(m_carrierStep, QStringLiteral("carrier1"));
    setStepPicture(m_hideStep, QStringLiteral("hide1"));
    setStepPicture(m_unhideStep, QStringLiteral("unhide1"));
}

void MainWindow::reportLine(const QString& text)
{
    report(text);
}

// Draws the markers and the availability of Back and Next (the shortcuts follow the
// buttons) from the step state.
void MainWindow::stepsChanged()
{
    setMarker(m_secretMarker,
              m_steps.secretMarker() ? QStringLiteral("yes") : QStringLiteral("no"));
    setMarker(m_carrierMarker,
              m_steps.carrierMarker() ? QStringLiteral("yes") : QStringLiteral("no"));
    m_backButton->setEnabled(m_steps.isBackAvailable());
    m_backShortcut->setEnabled(m_steps.isBackAvailable());
    m_nextButton->setEnabled(m_steps.isNextAvailable());
    m_nextShortcut->setEnabled(m_steps.isNextAvailable());
    describeSteps();
}

// A chosen file moves the focus on to the next step, as a wizard's Next would.
void MainWindow::secretChosen()
{
    m_carrierStep->setFocus(Qt::OtherFocusReason);
}

void MainWindow::carrierChosen()
{
    m_hideStep->setFocus(Qt::OtherFocusReason);
}

qreal MainWindow::pictureRatio() const
{
    return devicePixelRatioF();
}

void MainWindow::setStepPicture(StepButton* button, const QString& key)
{
    if (button->pictureKey() == key) {
        return;
    }
    button->setPicture(key, m_stepPictures.pixmap(key, StepPictureSize, pictureRatio()));
}

void MainWindow::setMarker(QLabel* marker, const QString& key)
{
    marker->setProperty("pictureKey", key);
    marker->setPixmap(m_stepPictures.pixmap(key, MarkerPictureSize, pictureRatio()));
}

} // namespace zorvane
