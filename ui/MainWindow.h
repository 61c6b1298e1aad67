// SPDX-License-Identifier: MIT
#pragma once

#include "ImageList.h"
#include "MainWindowServices.h"
#include "flows/FlowHost.h"
#include "flows/OperationOutcome.h"
#include "report/ReportFailureNotice.h"
#include "report/ReportFile.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <string_view>

class QAction;
class QMimeData;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace zorvane {

class AboutBox;
class AnnouncementLine;
class ConfigurationDialog;
class ReportViewer;
class HelpWindow;
class StepButton;

// The main window: four step buttons, the toolbar, the menu bar, the Messages
// Report list and the status bar, at fixed places. It owns all state of a run and
// offers it to the operation flows through FlowHost. Its members are defined in
// one MainWindow*.cpp file per concern; MainWindow.cpp keeps start-up, the window events and
// shutdown.
class MainWindow : public QMainWindow, public FlowHost
{
    Q_OBJECT

public:
    // Builds the window and runs its load steps; the caller shows it.
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Takes files as if they were dropped on the window's background: one file is
    // the secret (or the carrier of a chosen secret when it is a picture or sound),
    // two are the secret and the carrier.
    void takeFiles(const QStringList& paths);
    // Takes files given on the command line or by a second start: one picture or
    // sound is unhidden from, one other file is the secret, two are the secret and
    // the carrier; of more, the first two are used and the user is told so.
    void openFiles(const QStringList& paths);
    // Files that a second start handed over: the window comes forward (out of the
    // tray too) and opens them.
    void receiveFiles(const QStringList& paths);

    // Size of the client area under the menu bar, in pixels.
    static constexpr QSize ClientSize{311, 326};

    // Step button and marker pictures, and the toolbar pictures, by key.
    [[nodiscard]] const ImageList& stepPictures() const { return stepPictures_; }
    [[nodiscard]] const ImageList& toolbarPictures() const { return toolbarPictures_; }

    // FlowHost
    [[nodiscard]] DialogService& dialogs() override;
    void report(const QString& text) override;
    [[nodiscard]] bool isBusy() const override;
    void raiseBusyFlag() override;
    void lowerBusyFlag() override;
    void startProgress() override;
    void stopProgress() override;
    [[nodiscard]] EngineContext engineContext() const override;
    void runOffWindow(const std::function<void()>& work) override;
    [[nodiscard]] QString secretPath() const override;
    void setSecretPath(const QString& path) override;
    [[nodiscard]] QString carrierPath() const override;
    void setCarrierPath(const QString& path) override;
    [[nodiscard]] QString savedSecretPath() const override;
    void setSavedSecretPath(const QString& path) override;
    [[nodiscard]] QString savedCarrierPath() const override;
    void setSavedCarrierPath(const QString& path) override;
    [[nodiscard]] const GuardedPassword* password() const override;
    void setPassword(std::optional<GuardedPassword> password) override;
    [[nodiscard]] QString initialFolder() const override;
    [[nodiscard]] std::string settingsFile() const override;
    void resetStepPictures() override;
    void setSecretMarker(bool chosen) override;
    void setCarrierMarker(bool chosen) override;
    [[nodiscard]] bool isBackAvailable() const override;
    void setBackAvailable(bool available) override;
    [[nodiscard]] bool isNextAvailable() const override;
    void setNextAvailable(bool available) override;

signals:
    // The busy flag went up or down (after the wait pointer followed it).
    void busyChanged(bool busy);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    // Start-up and shutdown
    void onWindowStateChanged();
    void exitProgram();

    // Progress display
    void tickProgress();

    // Messages Report
    void toggleAutoSaveReport();
    void eraseReport();
    void showReportLine();

    // Step buttons, toolbar and step navigation
    void chooseSecret();
    void chooseCarrier();
    void hideSecret();
    void toggleSealing();
    void unhideFile();
    void runToolbarButton(const QString& key);
    void goBack();
    void goNext();
    void changePassword();
    void cleanFile();

    // Hover feedback
    void onHoverSecretStep();
    void onHoverCarrierStep();
    void onHoverHideStep();
    void onHoverUnhideStep();
    void onHoverBackground();
    void onHoverReportList();
    void onHoverToolbar();
    void onHoverStatusBar();
    void onWindowDeactivated();

    // Options, report viewer, tray, help and about
    void viewReport();
    void openConfiguration();
    void toggleRunOnTray();
    void goToTray();
    void showHelp();
    void showLicense();
    void openHomePage();
    void onStatusBarDoubleClick();
    void showAbout();

private:
    // Writes the check mark of an Options item under `key`; returns the mark.
    bool storeCheckMark(const QAction& item, std::string_view key);
    void buildControls();
    // Files dropped on `target` (a step button, or anything else of the window).
    void takeFilesOn(const QStringList& paths, const QWidget* target);
    // The step a drop at `point` would go to; null for the rest of the window.
    [[nodiscard]] StepButton* dropStepAt(QPoint point) const;
    [[nodiscard]] bool takesDrop(const QStringList& paths, const StepButton* step) const;
    // Highlights the step that would take the dragged files; false when none would.
    bool followDrag(const QMimeData* data, QPoint point);
    void buildMenuBar();
    void createWindowShortcuts();
    void loadStartupState();
    // True when the close request is to be cancelled.
    [[nodiscard]] bool refusesToClose() const;
    void offerToStop();

    void fillStepPictures();
    void fillToolbarPictures();
    void createToolbarButtons();
    // The status panel keeps its width at any system font: its text gets the largest
    // size, not above the application font's, at which every status text fits.
    void fitStatusPanelFont();
    void setStepPicture(StepButton* button, const QString& key);
    void setMarker(QLabel* marker, const QString& key);
    // Hover feedback: `step` (0 for the secret step to 3 for the unhide step)
    // highlighted, the others normal; the resting state shows the home page caption.
    void highlightStepButton(int step);
    void showRestingState();
    void addListLine(const QString& line);
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] qreal pictureRatio() const;
    // Tray mode: what the two presses on the icon do.
    void restoreFromTray();
    void showTrayMenu();
    // Shows the document in its own window, or raises the window already showing it.
    void showDocument(QPointer<HelpWindow>& window, std::string_view fileName);
    // The busy flag and the step files: each setter runs its change handling
    // when the value really changes.
    void setBusy(bool busy);
    // Asks the running operation to stop between two blocks (Escape).
    void stopOperation();
    // The busy flag came down: closes a window that was asked to, opens files that waited.
    void onOperationEnded();
    // Tells the tray and screen readers how the operation ended.
    void tellOutcome(const OperationOutcome& outcome);
    void showBusyPointer();
    void onSecretPathChanged();
    void onCarrierPathChanged();
    // Accessible names and descriptions of the steps and markers, and the hide step's
    // tool tip, after the chosen files or the sealing option changed.
    void describeSteps();

    MainWindowServices services_;
    // The report file lives in the application folder.
    QString reportFolder_;
    QString initialFolder_;
    bool busy_ = false;
    // A check off the window (before an operation) holds user input back.
    bool holdingInput_ = false;
    // Set to stop the running operation; the engine reads it from its thread.
    std::atomic<bool> stopRequested_ = false;
    // The user chose to stop the operation and close the window.
    bool closeWhenStopped_ = false;
    // Follows the report lines of the running operation to how it ended.
    OperationWatch operationWatch_;
    // Files a second start handed over during an operation, opened after it.
    QStringList pendingFiles_;
    // The chosen secret and carrier, and the file that holds or receives the
    // hidden secret in the last operation.
    QString secretPath_;
    QString carrierPath_;
    QString savedSecretPath_;
    QString savedCarrierPath_;
    std::optional<GuardedPassword> password_;
    ReportFile reportFile_;
    ReportFailureNotice reportFailureNotice_;

    ImageList stepPictures_;
    ImageList toolbarPictures_;

    QWidget* client_ = nullptr;
    QLabel* background_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    StepButton* secretStep_ = nullptr;
    StepButton* carrierStep_ = nullptr;
    StepButton* hideStep_ = nullptr;
    StepButton* unhideStep_ = nullptr;
    QLabel* secretMarker_ = nullptr;
    QLabel* carrierMarker_ = nullptr;
    QListWidget* reportList_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    AnnouncementLine* announcementLine_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QTimer* progressTimer_ = nullptr;

    QMenu* filesMenu_ = nullptr;
    QAction* runOnTrayItem_ = nullptr;
    QAction* autoSaveReportItem_ = nullptr;
    QAction* sealItem_ = nullptr;
    // The toolbar's Back and Next buttons.
    QAction* backButton_ = nullptr;
    QAction* nextButton_ = nullptr;
    // Window shortcuts: Alt+Left and Alt+Right for Back and Next (they follow the
    // toolbar buttons' availability), Escape to stop a running operation.
    QAction* backShortcut_ = nullptr;
    QAction* nextShortcut_ = nullptr;
    QAction* stopShortcut_ = nullptr;
    // The popup menu of the tray icon; null when the menu bar has no menu.
    QMenu* trayMenu_ = nullptr;

    // The small windows, each made when first opened and gone once closed.
    QPointer<ConfigurationDialog> configurationDialog_;
    QPointer<ReportViewer> reportViewer_;
    QPointer<AboutBox> aboutBox_;
    QPointer<HelpWindow> helpWindow_;
    QPointer<HelpWindow> licenseWindow_;
};

} // namespace zorvane
