// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <string>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zorvane {

class DialogService;

// The configuration dialog: where the file-open dialogs of the next runs start,
// the system default folder or the folder last used. Modeless; it reads the
// settings file when it is made and writes it only on OK. Closing it any way
// deletes it, so the next opening reads the file anew.
class ConfigurationDialog : public QDialog
{
    Q_OBJECT

public:
    // `systemDefaultFolder` is what "S&ystem default" stores as the remembered
    // folder. Failures to store the choice are told through `dialogs`.
    ConfigurationDialog(std::string settingsFile, std::string systemDefaultFolder,
                        DialogService& dialogs, QWidget* parent = nullptr);

    static constexpr QSize ClientSize{242, 121};

private slots:
    void storeChoiceAndClose();
    void cancel();

private:
    void buildControls();
    void showStoredChoice();

    std::string m_settingsFile;
    std::string m_systemDefaultFolder;
    DialogService& m_dialogs;

    QGroupBox* m_startFolderGroup = nullptr;
    QRadioButton* m_systemDefaultOption = nullptr;
    QRadioButton* m_lastOpenOption = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace zorvane
