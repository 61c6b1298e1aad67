// SPDX-License-Identifier: MIT
#include "ConfigurationDialog.h"

#include "NoMaximizeButton.h"
#include "QtText.h"
#include "Twips.h"
#include "identity/AppInfo.h"
#include "platform/DialogService.h"
#include "settings/AppSettings.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace zorvane {

ConfigurationDialog::ConfigurationDialog(std::string settingsFile, std::string systemDefaultFolder,
                                         DialogService& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_settingsFile(std::move(settingsFile))
    , m_systemDefaultFolder(std::move(systemDefaultFolder))
    , m_dialogs(dialogs)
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
    m_startFolderGroup = new QGroupBox(QStringLiteral("Start_up Folder"), this);
    m_startFolderGroup->setObjectName(QStringLiteral("startFolderGroup"));
    m_startFolderGroup->setGeometry(TwipsToPixels(120, 120, 3375, 1095));

    m_systemDefaultOption = new QRadioButton(QStringLiteral("S&ystem default"), m_startFolderGroup);
    m_systemDefaultOption->setObjectName(QStringLiteral("systemDefaultOption"));
    m_systemDefaultOption->setGeometry(TwipsToPixels(240, 240, 1575, 315));

    m_lastOpenOption = new QRadioButton(QStringLiteral("&Last open"), m_startFolderGroup);
    m_lastOpenOption->setObjectName(QStringLiteral("lastOpenOption"));
    m_lastOpenOption->setGeometry(TwipsToPixels(240, 540, 1455, 375));

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(TwipsToPixels(480, 1320, 855, 375));
    connect(m_okButton, &QPushButton::clicked, this, &ConfigurationDialog::storeChoiceAndClose);

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setGeometry(TwipsToPixels(2280, 1320, 855, 375));
    connect(m_cancelButton, &QPushButton::clicked, this, &ConfigurationDialog::cancel);
}

// Start-up rewrites every stored mode but "2" to "1", so a mode that is neither
// was edited by hand during this run: then no choice is selected.
void ConfigurationDialog::showStoredChoice()
{
    const StartFolderMode mode = AppSettings(m_settingsFile).startFolderMode();
    m_systemDefaultOption->setChecked(mode == StartFolderMode::SystemDefault);
    m_lastOpenOption->setChecked(mode == StartFolderMode::LastOpen);
}

void ConfigurationDialog::storeChoiceAndClose()
{
    StartFolderMode mode = StartFolderMode::Other;
    std::string lastFolder;
    if (m_systemDefaultOption->isChecked()) {
        mode = StartFolderMode::SystemDefault;
        lastFolder = m_systemDefaultFolder;
    } else if (m_lastOpenOption->isChecked()) {
        // Choosing "last open" forgets the folder remembered so far.
        mode = StartFolderMode::LastOpen;
    }
    const AppSettings settings(m_settingsFile);
    const bool stored = settings.setStartFolderMode(mode) && settings.setLastFolder(lastFolder);
    if (!stored) {
        static_cast<void>(m_dialogs.showMessage(
            QStringLiteral("The configuration could not be saved in ") +
                QString::fromStdString(m_settingsFile),
            MessageButtons::Ok, MessageIcon::Exclamation, ToQString(appinfo::Title)));
    }
    close();
}

void ConfigurationDialog::cancel()
{
    close();
}

} // namespace zorvane
