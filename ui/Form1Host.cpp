/*
 * Gives the flows access to the form's state. The chosen paths sit in hidden line edits, the saved
 * paths and scrambled key in plain fields, and Back and Next availability in the toolbar actions'
 * enabled state. Step and marker pictures come from imageList1_ at the window's device pixel
 * ratio.
 */
#include "Form1.h"
#include "QtText.h"
#include "StepButton.h"
#include "settings/SettingKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace zorvane {
namespace {

constexpr QSize StepPictureSize{95, 42};
constexpr QSize MarkerPictureSize{7, 13};

} // namespace

DialogService& Form1::dialogs()
{
    return services_.dialogs;
}

EngineContext Form1::engineContext() const
{
    EngineContext context;
    context.workFolder = services_.folders.appFolder.toStdString();
    // Whoever calls onBlock gets pending Qt events processed, so the window repaints and the
    // progress timer keeps firing during long work. Clicks are delivered too, and
    // Toolbar1_ButtonClick drops them while busy.
    context.onBlock = [] { QCoreApplication::processEvents(); };
    return context;
}

QString Form1::strHFileName() const
{
    return strHFileName_->text();
}

void Form1::setStrHFileName(const QString& path)
{
    strHFileName_->setText(path);
}

QString Form1::strCFileName() const
{
    return strCFileName_->text();
}

void Form1::setStrCFileName(const QString& path)
{
    strCFileName_->setText(path);
}

QString Form1::strUFileName() const
{
    return strUFileName_->text();
}

void Form1::setStrUFileName(const QString& path)
{
    strUFileName_->setText(path);
}

QString Form1::savedSecretPath() const
{
    return savedSecretPath_;
}

void Form1::setSavedSecretPath(const QString& path)
{
    savedSecretPath_ = path;
}

QString Form1::savedCarrierPath() const
{
    return savedCarrierPath_;
}

void Form1::setSavedCarrierPath(const QString& path)
{
    savedCarrierPath_ = path;
}

std::string Form1::scrambledPassword() const
{
    return scrambledPassword_;
}

void Form1::setScrambledPassword(std::string key)
{
    scrambledPassword_ = std::move(key);
}

QString Form1::initialFolder() const
{
    return initialFolder_;
}

std::string Form1::settingsFile() const
{
    // The two parts are joined as plain strings, so appFolder must end with a separator.
    return (services_.folders.appFolder + ToQString(settingkeys::SettingsFileName)).toStdString();
}

void Form1::resetStepPictures()
{
    setStepPicture(image1_, QStringLiteral("secret1"));
    setStepPicture(image2_, QStringLiteral("carrier1"));
    setStepPicture(image3_, QStringLiteral("hide1"));
    setStepPicture(image4_, QStringLiteral("unhide1"));
}

void Form1::setSecretMarker(bool chosen)
{
    setMarker(image1f_, chosen ? QStringLiteral("yes") : QStringLiteral("no"));
}

void Form1::setCarrierMarker(bool chosen)
{
    setMarker(image2f_, chosen ? QStringLiteral("yes") : QStringLiteral("no"));
}

bool Form1::isBackAvailable() const
{
    // Back and Next keep their state only in the QAction, which is found by object name on every
    // call.
    return toolbarButton(QStringLiteral("Back"))->isEnabled();
}

void Form1::setBackAvailable(bool available)
{
    toolbarButton(QStringLiteral("Back"))->setEnabled(available);
}

bool Form1::isNextAvailable() const
{
    return toolbarButton(QStringLiteral("Next"))->isEnabled();
}

void Form1::setNextAvailable(bool available)
{
    toolbarButton(QStringLiteral("Next"))->setEnabled(available);
}

qreal Form1::pictureRatio() const
{
    return devicePixelRatioF();
}

void Form1::setStepPicture(StepButton* button, const QString& key)
{
    // Mouse moves call this again and again; the key check avoids rendering the same pixmap each
    // time.
    if (button->pictureKey() == key) {
        return;
    }
    button->setPicture(key, imageList1_.pixmap(key, StepPictureSize, pictureRatio()));
}

void Form1::setMarker(QLabel* marker, const QString& key)
{
    marker->setProperty("pictureKey", key);
    marker->setPixmap(imageList1_.pixmap(key, MarkerPictureSize, pictureRatio()));
}

QAction* Form1::toolbarButton(const QString& key) const
{
    // Only direct children are searched, by the object names Hide, Unhide, Back and Next set in
    // createToolbarButtons.
    return toolbar1_->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

} // namespace zorvane
