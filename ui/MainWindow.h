// SPDX-License-Identifier: MIT
#pragma once

#include "ImageList.h"
#include "MainWindowServices.h"
#include "StepPanel.h"
#include "TrackedDialogService.h"
#include "TrayMode.h"
#include "flows/FlowHost.h"
#include "flows/OperationOutcome.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string_view>

class QAction;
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
class ProgressDisplay;
class ReportPanel;

// The main window: the step panel, the toolbar, the menu bar, the Messages Report
// list and the status bar, at fixed places. It owns the step state that the operation
// flows change through FlowHost and has the step panel draw it as it changes; the
// step panel, the report panel, the progress display and the tray mode are parts of
// their own, which the window wires to the state and the flows. Its members
// are defined in one MainWindow*.cpp file per concern; MainWindow.cpp keeps start-up,
// the window events and shutdown.
class MainWindow : public QMainWindow, public FlowHost, private StepStateObserver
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
    // Files that a second start handed over: once no flow, box or operation of the
    // window is under way, the window comes forward (out of the tray too) and opens
    // them. A start without files leaves the window as it is.
    void receiveFiles(const QStringList& paths);

    // Size of the client area under the menu bar, in pixels.
    static constexpr QSize ClientSize{311, 326};

    // The toolbar pictures, by key.
    [[nodiscard]] const ImageList& toolbarPictures() const { return m_toolbarPictures; }

    // FlowHost
    [[nodiscard]] DialogService& dialogs() override;
    void report(const QString& text) override;
    [[nodiscard]] EngineContext engineContext() const override;
    void runOffWindow(const std::function<void()>& work) override;
    [[nodiscard]] QString initialFolder() const override;
    [[nodiscard]] std::string settingsFile() const override;
    [[nodiscard]] StepState& steps() override { return m_steps; }
    void resetStepPictures() override;

signals:
    // The busy flag went up or down (after the wait pointer followed it).
    void busyChanged(bool busy);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Start-up and shutdown
    void onWindowStateChanged();
    void exitProgram();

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
    void goBack();
    void goNext();
    void changePassword();
    void cleanFile();

    // Hover feedback
    void onHoverStep(StepPanel::Step step);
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
    void buildControls();
    void buildStepPanel();
    // A file dropped on a step is that step's choice.
    void takeFileOnStep(const QString& path, StepPanel::Step step);
    void runStep(StepPanel::Step step);
    void buildMenuBar();
    void createWindowShortcuts();
    void loadStartupState();

    void fillToolbarPictures();
    void createToolbarButtons();
    // The status panel keeps its width at any system font: its text gets the largest
    // size, not above the application font's, at which every status text fits.
    void fitStatusPanelFont();
    // The resting state: the home page caption, every step in its normal picture.
    void showRestingState();
    [[nodiscard]] qreal pictureRatio() const;
    // Shows the document in its own window, or raises the window already showing it.
    void showDocument(QPointer<HelpWindow>& window, std::string_view fileName);
    // Asks the running operation to stop between two blocks (Escape).
    void stopOperation();
    // Opens the files a second start handed over, or has them wait while the window
    // is taken: by a flow's box, a check or an operation, or a box of its own.
    void openHandedOverFiles();
    [[nodiscard]] bool isTaken() const;
    // Tells the tray and screen readers how the operation ended.
    void tellOutcome(const OperationOutcome& outcome);
    void showBusyPointer();
    // A wait's few words in the status bar, its reason in the tool tip; and the end of
    // the wait (the caption again, unless the panel shows something else by now).
    void showWaitStatus(const QString& text, const QString& detail);
    void endWaitStatus(const QString& text);
    // A password check derives a sealed block's key: the wait pointer and the status
    // text say so until the check ends.
    void showKeyDerivationWait();
    void endKeyDerivationWait();
    // StepStateObserver: the window draws the step state as it changes.
    void reportLine(const QString& text) override;
    void stepsChanged() override;
    void secretChosen() override;
    void carrierChosen() override;
    void busyFlagChanged(bool busy) override;
    void progressDisplayChanged(bool running) override;
    // The step panel draws the step state and the sealing option.
    void drawSteps();
    // A toolbar button: `run` unless an operation runs.
    void runToolbarButton(void (MainWindow::*run)());
    void stepBack();
    void stepNext();

    MainWindowServices m_services;
    TrackedDialogService m_dialogs{m_services.dialogs};
    // The window in the notification area.
    TrayMode m_tray{*this, m_services.trayIcon};
    // The report file lives in the application folder.
    QString m_reportFolder;
    QString m_initialFolder;
    // A check off the window (before an operation) holds user input back.
    bool m_holdingInput = false;
    bool m_keyDerivationWaitShown = false;
    // Set to stop the running operation; the engine reads it from its thread.
    std::atomic<bool> m_stopRequested = false;
    // Follows the report lines of the running operation to how it ended.
    OperationWatch m_operationWatch;
    // Files a second start handed over while the window was taken, and the timer that
    // looks again whether it is free.
    QStringList m_pendingFiles;
    QTimer m_pendingFilesTimer;
    // The paths, markers, Back and Next, the busy flag and the progress display.
    StepState m_steps{*this};

    ImageList m_toolbarPictures;

    QWidget* m_client = nullptr;
    QLabel* m_background = nullptr;
    QToolBar* m_toolbar = nullptr;
    // The step buttons and markers, which draw m_steps; a child of m_client.
    StepPanel* m_stepPanel = nullptr;
    std::unique_ptr<ReportPanel> m_report;
    // The report panel's list.
    QListWidget* m_reportList = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusPanel = nullptr;
    ProgressDisplay* m_progress = nullptr;
    AnnouncementLine* m_announcementLine = nullptr;

    QMenu* m_filesMenu = nullptr;
    QAction* m_runOnTrayItem = nullptr;
    QAction* m_autoSaveReportItem = nullptr;
    QAction* m_sealItem = nullptr;
    // The toolbar's Back and Next buttons.
    QAction* m_backButton = nullptr;
    QAction* m_nextButton = nullptr;
    // Window shortcuts: Alt+Left and Alt+Right for Back and Next (they follow the
    // toolbar buttons' availability), Escape to stop a running operation.
    QAction* m_backShortcut = nullptr;
    QAction* m_nextShortcut = nullptr;
    QAction* m_stopShortcut = nullptr;

    // The small windows, each made when first opened and gone once closed.
    QPointer<ConfigurationDialog> m_configurationDialog;
    QPointer<ReportViewer> m_reportViewer;
    QPointer<AboutBox> m_aboutBox;
    QPointer<HelpWindow> m_helpWindow;
    QPointer<HelpWindow> m_licenseWindow;
};

} // namespace zorvane
