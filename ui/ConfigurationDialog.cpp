// SPDX-License-Identifier: MIT
#include "ConfigurationDialog.h"

#include "NoMaximizeButton.h"
#include "QtText.h"
#include "Twips.h"
#include "engine/AppInfo.h"
#include "platform/DialogService.h"
#include "settings/AppSettings.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace zorvane {

ConfigurationDialog::ConfigurationDialog(std::string settingsFile, std::string systemDefaultFolder,
                                         DialogService& dialogs, QWidget* parent)
    : QDialog(parent)
    , settingsFile_(std::move(settingsFile))
    , systemDefaultFolder_(std::move(systemDefaultFolder))
    , dialogs_(dialogs)
{
    setObjectName(QStringLiteral("configurationDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Configuration"));
    setModal(false);
    // The fixed control sizes were laid out for a small dialog font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    buildControls();
    // A fixed border: the dialog cannot be resized.
    setFixedSize(ClientSize);
    RemoveMaximizeButton(*this);
    showStoredChoice();
}

void ConfigurationDialog::buildControls()
{
    startFolderGroup_ = new QGroupBox(QStringLiteral("Start_up Folder"), this);
    startFolderGroup_->setObjectName(QStringLiteral("startFolderGroup"));
    startFolderGroup_->setGeometry(TwipsToPixels(120, 120, 3375, 1095));

    systemDefaultOption_ = new QRadioButton(QStringLiteral("S&ystem default"), startFolderGroup_);
    systemDefaultOption_->setObjectName(QStringLiteral("systemDefaultOption"));
    systemDefaultOption_->setGeometry(TwipsToPixels(240, 240, 1575, 315));

    lastOpenOption_ = new QRadioButton(QStringLiteral("&Last open"), startFolderGroup_);
    lastOpenOption_->setObjectName(QStringLiteral("lastOpenOption"));
    lastOpenOption_->setGeometry(TwipsToPixels(240, 540, 1455, 375));

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setGeometry(TwipsToPixels(480, 1320, 855, 375));
    connect(okButton_, &QPushButton::clicked, this, &ConfigurationDialog::storeChoiceAndClose);

    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setGeometry(TwipsToPixels(2280, 1320, 855, 375));
    connect(cancelButton_, &QPushButton::clicked, this, &ConfigurationDialog::cancel);
}

// Start-up rewrites every stored mode but "2" to "1", so a mode that is neither
// was edited by hand during this run: then no choice is selected.
void ConfigurationDialog::showStoredChoice()
{
    const StartFolderMode mode = AppSettings(settingsFile_).startFolderMode();
    systemDefaultOption_->setChecked(mode == StartFolderMode::SystemDefault);
    lastOpenOption_->setChecked(mode == StartFolderMode::LastOpen);
}

void ConfigurationDialog::storeChoiceAndClose()
{
    StartFolderMode mode = StartFolderMode::Other;
    std::string lastFolder;
    if (systemDefaultOption_->isChecked()) {
        mode = StartFolderMode::SystemDefault;
        lastFolder = systemDefaultFolder_;
    } else if (lastOpenOption_->isChecked()) {
        // Choosing "last open" forgets the folder remembered so far.
        mode = StartFolderMode::LastOpen;
    }
    const AppSettings settings(settingsFile_);
    const bool stored = settings.setStartFolderMode(mode) && settings.setLastFolder(lastFolder);
    if (!stored) {
        static_cast<void>(dialogs_.showMessage(
            QStringLiteral("The configuration could not be saved in ") +
                QString::fromStdString(settingsFile_),
            MessageButtons::Ok, MessageIcon::Exclamation, ToQString(appinfo::Title)));
    }
    close();
}

void ConfigurationDialog::cancel()
{
    close();
}

} // namespace zorvane
