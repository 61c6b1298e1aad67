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
class FrmCfg : public QDialog
{
    Q_OBJECT

public:
    // `systemDefaultFolder` is what "S&ystem default" stores as the remembered
    // folder. Failures to store the choice are told through `dialogs`.
    FrmCfg(std::string settingsFile, std::string systemDefaultFolder, DialogService& dialogs,
           QWidget* parent = nullptr);

    static constexpr QSize ClientSize{242, 121};

private slots:
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    void buildControls();
    void Form_Load();

    std::string settingsFile_;
    std::string systemDefaultFolder_;
    DialogService& dialogs_;

    QGroupBox* frame1_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace zorvane
