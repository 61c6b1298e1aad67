// SPDX-License-Identifier: MIT
#include "MainWindow.h"

#include "NoMaximizeButton.h"
#include "QtText.h"
#include "ReportPanel.h"
#include "Twips.h"
#include "engine/AppInfo.h"
#include "platform/ScreenReaderNotices.h"
#include "settings/StartupSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QStatusBar>
#include <QToolBar>

namespace zorvane {

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services))
    , reportFolder_(services_.folders.appFolder)
{
    setObjectName(QStringLiteral("mainWindow"));
    MakeBusyAware(*this);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/zorvane.svg")));
    buildControls();
    buildMenuBar();
    createWindowShortcuts();
    // Nothing moves or scales: the window keeps the size of its contents.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    RemoveMaximizeButton(*this);
    setAcceptDrops(true);
    loadStartupState();
}

MainWindow::~MainWindow() = default;

void MainWindow::loadStartupState()
{
    const StartupState startup = StartupSettings::Run(settingsFile(), reportFolder_.toStdString(),
                                                      services_.folders.homeFolder.toStdString());
    initialFolder_ = QString::fromStdString(startup.initialFolder);
    runOnTrayItem_->setChecked(startup.trayChecked);
    autoSaveReportItem_->setChecked(startup.saveMsgChecked);
    sealItem_->setChecked(startup.sealChecked);
    describeSteps();

    setWindowTitle(ToQString(appinfo::Title));
    statusPanel_->setFixedWidth(TwipsToPixels(3100));
    fitStatusPanelFont();
    statusPanel_->setText(ToQString(appinfo::HomePageCaption));

    fillStepPictures();
    resetStepPictures();
    fillToolbarPictures();
    createToolbarButtons();
    // Both markers "no", Back and Next unavailable, as the step state starts.
    stepsChanged();

    report(QStringLiteral("--  start  ") + ToQString(appinfo::Title));
    report(QStringLiteral("--  Messages-  ") +
           QLocale::system().toString(services_.clock().date(), QLocale::ShortFormat));

    steps_.lowerBusyFlag();

    if (runOnTrayItem_->isChecked()) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A running operation owns the window: the request is refused without a word and
    // the work goes on. Escape is the way to stop it.
    if (steps_.isBusy()) {
        event->ignore();
        return;
    }
    event->accept();
    services_.endProgram();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        onWindowStateChanged();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        onWindowDeactivated();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == background_) {
            onHoverBackground();
        } else if (watched == reportList_->viewport()) {
            onHoverReportList();
        } else if (watched == statusBar_ || watched == statusPanel_) {
            onHoverStatusBar();
        } else if (watched == toolbar_ || watched->parent() == toolbar_) {
            onHoverToolbar();
        }
    } else if (event->type() == QEvent::KeyPress && watched == reportList_) {
        // Enter opens the current line, as a double click does.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showReportLine();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               (watched == statusBar_ || watched == statusPanel_)) {
        onStatusBarDoubleClick();
        // Taken here: from the panel it would go on to the bar and open the page twice.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::onWindowStateChanged()
{
    if (runOnTrayItem_->isChecked() && isMinimized()) {
        goToTray();
    }
}

void MainWindow::exitProgram()
{
    if (steps_.isBusy()) {
        return;
    }
    services_.endProgram();
}

} // namespace zorvane
