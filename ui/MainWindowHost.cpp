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
    return services_.dialogs;
}

EngineContext MainWindow::engineContext() const
{
    EngineContext context;
    context.stopRequested = &stopRequested_;
    return context;
}

QString MainWindow::initialFolder() const
{
    return initialFolder_;
}

std::string MainWindow::settingsFile() const
{
    return (services_.folders.appFolder + ToQString(storedsettings::FileName)).toStdString();
}

void MainWindow::resetStepPictures()
{
    setStepPicture(secretStep_, QStringLiteral("secret1"));
    setStepPicture(carrierStep_, QStringLiteral("carrier1"));
    setStepPicture(hideStep_, QStringLiteral("hide1"));
    setStepPicture(unhideStep_, QStringLiteral("unhide1"));
}

void MainWindow::reportLine(const QString& text)
{
    report(text);
}

// Draws the markers and the availability of Back and Next (the shortcuts follow the
// buttons) from the step state.
void MainWindow::stepsChanged()
{
    setMarker(secretMarker_, steps_.secretMarker() ? QStringLiteral("yes") : QStringLiteral("no"));
    setMarker(carrierMarker_,
              steps_.carrierMarker() ? QStringLiteral("yes") : QStringLiteral("no"));
    backButton_->setEnabled(steps_.isBackAvailable());
    backShortcut_->setEnabled(steps_.isBackAvailable());
    nextButton_->setEnabled(steps_.isNextAvailable());
    nextShortcut_->setEnabled(steps_.isNextAvailable());
    describeSteps();
}

// A chosen file moves the focus on to the next step, as a wizard's Next would.
void MainWindow::secretChosen()
{
    carrierStep_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::carrierChosen()
{
    hideStep_->setFocus(Qt::OtherFocusReason);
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
    button->setPicture(key, stepPictures_.pixmap(key, StepPictureSize, pictureRatio()));
}

void MainWindow::setMarker(QLabel* marker, const QString& key)
{
    marker->setProperty("pictureKey", key);
    marker->setPixmap(stepPictures_.pixmap(key, MarkerPictureSize, pictureRatio()));
}

} // namespace zorvane
