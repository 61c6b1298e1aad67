#include "FrmCfg.h"

#include "QtText.h"
#include "Twips.h"
#include "engine/AppInfo.h"
#include "platform/DialogService.h"
#include "settings/IniSettings.h"
#include "settings/SettingKeys.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace zorvane {

using namespace settingkeys;

FrmCfg::FrmCfg(std::string settingsFile, std::string systemDefaultFolder, DialogService& dialogs,
               QWidget* parent)
    : QDialog(parent)
    , settingsFile_(std::move(settingsFile))
    , systemDefaultFolder_(std::move(systemDefaultFolder))
    , dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmCfg"));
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
    Form_Load();
}

void FrmCfg::buildControls()
{
    frame1_ = new QGroupBox(QStringLiteral("Start_up Folder"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(TwipsToPixels(120, 120, 3375, 1095));

    option1_ = new QRadioButton(QStringLiteral("S&ystem default"), frame1_);
    option1_->setObjectName(QStringLiteral("Option1"));
    option1_->setGeometry(TwipsToPixels(240, 240, 1575, 315));

    option2_ = new QRadioButton(QStringLiteral("&Last open"), frame1_);
    option2_->setObjectName(QStringLiteral("Option2"));
    option2_->setGeometry(TwipsToPixels(240, 540, 1455, 375));

    cmdOk_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setGeometry(TwipsToPixels(480, 1320, 855, 375));
    connect(cmdOk_, &QPushButton::clicked, this, &FrmCfg::cmdOk_Click);

    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setGeometry(TwipsToPixels(2280, 1320, 855, 375));
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmCfg::cmdCancel_Click);
}

// Start-up rewrites every stored mode but "2" to "1", so a mode that is neither
// was edited by hand during this run: then no choice is selected.
void FrmCfg::Form_Load()
{
    const std::string mode =
        IniSettings::ReadSetting(settingsFile_, StartFolderSection, StartFolderModeKey);
    option1_->setChecked(mode == StartFolderSystemDefault);
    option2_->setChecked(mode == StartFolderLastOpen);
}

void FrmCfg::cmdOk_Click()
{
    std::string mode;
    std::string lastFolder;
    if (option1_->isChecked()) {
        mode = StartFolderSystemDefault;
        lastFolder = systemDefaultFolder_;
    } else if (option2_->isChecked()) {
        // Choosing "last open" forgets the folder remembered so far.
        mode = StartFolderLastOpen;
    }
    const bool stored =
        IniSettings::WriteSetting(settingsFile_, StartFolderSection, StartFolderModeKey, mode) &&
        IniSettings::WriteSetting(settingsFile_, StartFolderSection, LastFolderKey, lastFolder);
    if (!stored) {
        static_cast<void>(dialogs_.showMessage(
            QStringLiteral("The configuration could not be saved in ") +
                QString::fromStdString(settingsFile_),
            MessageButtons::Ok, MessageIcon::Exclamation, ToQString(appinfo::Title)));
    }
    close();
}

void FrmCfg::cmdCancel_Click()
{
    close();
}

} // namespace zorvane
