#pragma once

#include "Form1Services.h"
#include "ImageList.h"
#include "flows/FlowHost.h"
#include "report/ReportFailureNotice.h"
#include "report/ReportFile.h"

#include <QMainWindow>
#include <QPointer>
#include <string_view>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace zorvane {

class FrmAbout;
class FrmCfg;
class FrmMsg;
class HelpWindow;
class StepButton;

// The main window: four step buttons, the toolbar, the menu bar, the Messages
// Report list and the status bar, at fixed places. It owns all state of a run and
// offers it to the operation flows through FlowHost. Its members are defined in
// one Form1*.cpp file per concern; Form1.cpp keeps start-up, the window events and
// shutdown.
class Form1 : public QMainWindow, public FlowHost
{
    Q_OBJECT

public:
    // Builds the window and runs its load steps; the caller shows it.
    explicit Form1(Form1Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // Size of the client area under the menu bar, in pixels.
    static constexpr QSize ClientSize{311, 326};

    // Step button and marker pictures, and the toolbar pictures, by key.
    [[nodiscard]] const ImageList& imageList1() const { return imageList1_; }
    [[nodiscard]] const ImageList& imageList2() const { return imageList2_; }

    // FlowHost
    [[nodiscard]] DialogService& dialogs() override;
    void Display_stateList(const QString& text) override;
    [[nodiscard]] bool isBusy() const override;
    void raiseBusyFlag() override;
    void lowerBusyFlag() override;
    void startProgress() override;
    void stopProgress() override;
    [[nodiscard]] EngineContext engineContext() const override;
    [[nodiscard]] QString strHFileName() const override;
    void setStrHFileName(const QString& path) override;
    [[nodiscard]] QString strCFileName() const override;
    void setStrCFileName(const QString& path) override;
    [[nodiscard]] QString strUFileName() const override;
    void setStrUFileName(const QString& path) override;
    [[nodiscard]] QString savedSecretPath() const override;
    void setSavedSecretPath(const QString& path) override;
    [[nodiscard]] QString savedCarrierPath() const override;
    void setSavedCarrierPath(const QString& path) override;
    [[nodiscard]] std::string scrambledPassword() const override;
    void setScrambledPassword(std::string key) override;
    [[nodiscard]] QString initialFolder() const override;
    [[nodiscard]] std::string settingsFile() const override;
    void resetStepPictures() override;
    void setSecretMarker(bool chosen) override;
    void setCarrierMarker(bool chosen) override;
    [[nodiscard]] bool isBackAvailable() const override;
    void setBackAvailable(bool available) override;
    [[nodiscard]] bool isNextAvailable() const override;
    void setNextAvailable(bool available) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Start-up and shutdown
    void Form_Resize();
    void mnuExit_Click();

    // Busy flag and progress display
    void strBusy_Change();
    void Timer1_Timer();

    // Messages Report
    void mnuSaveMsg_Click();
    void mnuEraseMsg_Click();
    void stateList_DblClick();

    // Step buttons, toolbar and step navigation
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void Image4_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void strHFileName_Change();
    void strCFileName_Change();
    void mnuHideFile_Click();
    void mnuCarrFile_Click();
    void mnuMask_Click();
    void mnuUnmask_Click();
    void mnuChangePassword_Click();
    void mnuCleanFile_Click();

    // Hover feedback
    void Image1_MouseMove();
    void Image2_MouseMove();
    void Image3_MouseMove();
    void Image4_MouseMove();
    void Form_MouseMove();
    void stateList_MouseMove();
    void Toolbar1_MouseMove();
    void StatBar_MouseMove();
    void Form_LostFocus();

    // Options, report viewer, tray, help and about
    void mnuViewMsg_Click();
    void mnuConfiguration_Click();
    void mnuHideScreen_Click();
    void GoToTray();
    void mnuHelp_Click();
    void mnuLicense_Click();
    void mnuHomePage_Click();
    void StatBar_dblClick();
    void mnuAbout_Click();

private:
    void buildControls();
    void buildMenuBar();
    void Form_Load();
    // True when the close request is to be cancelled.
    [[nodiscard]] bool Form_QueryUnload() const;

    void fillImageList1();
    void fillImageList2();
    void createToolbarButtons();
    // The status panel keeps its width at any system font: its text gets the largest
    // size, not above the application font's, at which every status text fits.
    void fitStatusPanelFont();
    void setStepPicture(StepButton* button, const QString& key);
    void setMarker(QLabel* marker, const QString& key);
    // Hover feedback: `step` (0 for Image1 to 3 for Image4) highlighted, the
    // others normal; the resting state shows the home page caption.
    void highlightStepButton(int step);
    void showRestingState();
    [[nodiscard]] QAction* toolbarButton(const QString& key) const;
    void addListLine(const QString& line);
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] qreal pictureRatio() const;
    // Tray mode: what the two presses on the icon do.
    void restoreFromTray();
    void showTrayMenu();
    // Shows the document in its own window, or raises the window already showing it.
    void showDocument(QPointer<HelpWindow>& window, std::string_view fileName);

    Form1Services services_;
    // The report file lives in the application folder.
    QString reportFolder_;
    QString initialFolder_;
    QString savedSecretPath_;
    QString savedCarrierPath_;
    std::string scrambledPassword_;
    ReportFile reportFile_;
    ReportFailureNotice reportFailureNotice_;

    ImageList imageList1_;
    ImageList imageList2_;

    QWidget* client_ = nullptr;
    QLabel* background_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    StepButton* image1_ = nullptr;
    StepButton* image2_ = nullptr;
    StepButton* image3_ = nullptr;
    StepButton* image4_ = nullptr;
    QLabel* image1f_ = nullptr;
    QLabel* image2f_ = nullptr;
    QListWidget* stateList_ = nullptr;
    QStatusBar* statBar_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QTimer* timer1_ = nullptr;
    QLineEdit* strBusy_ = nullptr;
    QLineEdit* strHFileName_ = nullptr;
    QLineEdit* strCFileName_ = nullptr;
    QLineEdit* strUFileName_ = nullptr;

    QMenu* mnufiles_ = nullptr;
    QAction* mnuHideScreen_ = nullptr;
    QAction* mnuSaveMsg_ = nullptr;
    // The popup menu of the tray icon; null when the menu bar has no menu.
    QMenu* trayMenu_ = nullptr;

    // The small windows, each made when first opened and gone once closed.
    QPointer<FrmCfg> frmCfg_;
    QPointer<FrmMsg> frmMsg_;
    QPointer<FrmAbout> frmAbout_;
    QPointer<HelpWindow> helpWindow_;
    QPointer<HelpWindow> licenseWindow_;
};

} // namespace zorvane
