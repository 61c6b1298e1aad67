// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "QtText.h"
#include "StepButton.h"
#include "engine/GuardedPassword.h"
#include "settings/SettingKeys.h"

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

QString MainWindow::secretPath() const
{
    return secretPath_;
}

void MainWindow::setSecretPath(const QString& path)
{
    if (secretPath_ == path) {
        return;
    }
    secretPath_ = path;
    onSecretPathChanged();
}

QString MainWindow::carrierPath() const
{
    return carrierPath_;
}

void MainWindow::setCarrierPath(const QString& path)
{
    if (carrierPath_ == path) {
        return;
    }
    carrierPath_ = path;
    onCarrierPathChanged();
}

QString MainWindow::savedSecretPath() const
{
    return savedSecretPath_;
}

void MainWindow::setSavedSecretPath(const QString& path)
{
    savedSecretPath_ = path;
}

QString MainWindow::savedCarrierPath() const
{
    return savedCarrierPath_;
}

void MainWindow::setSavedCarrierPath(const QString& path)
{
    savedCarrierPath_ = path;
}

const GuardedPassword* MainWindow::password() const
{
    return password_ ? &*password_ : nullptr;
}

void MainWindow::setPassword(std::optional<GuardedPassword> password)
{
    password_ = std::move(password);
}

QString MainWindow::initialFolder() const
{
    return initialFolder_;
}

std::string MainWindow::settingsFile() const
{
    return (services_.folders.appFolder + ToQString(settingkeys::SettingsFileName)).toStdString();
}

void MainWindow::resetStepPictures()
{
    setStepPicture(secretStep_, QStringLiteral("secret1"));
    setStepPicture(carrierStep_, QStringLiteral("carrier1"));
    setStepPicture(hideStep_, QStringLiteral("hide1"));
    setStepPicture(unhideStep_, QStringLiteral("unhide1"));
}

void MainWindow::setSecretMarker(bool chosen)
{
    setMarker(secretMarker_, chosen ? QStringLiteral("yes") : QStringLiteral("no"));
}

void MainWindow::setCarrierMarker(bool chosen)
{
    setMarker(carrierMarker_, chosen ? QStringLiteral("yes") : QStringLiteral("no"));
}

bool MainWindow::isBackAvailable() const
{
    return backButton_->isEnabled();
}

void MainWindow::setBackAvailable(bool available)
{
    backButton_->setEnabled(available);
    backShortcut_->setEnabled(available);
}

bool MainWindow::isNextAvailable() const
{
    return nextButton_->isEnabled();
}

void MainWindow::setNextAvailable(bool available)
{
    nextButton_->setEnabled(available);
    nextShortcut_->setEnabled(available);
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
