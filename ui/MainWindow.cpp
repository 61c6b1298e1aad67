// SPDX-License-Identifier: MIT
#include "MainWindow.h"

#include "NoMaximizeButton.h"
#include "QtText.h"
#include "ReportPanel.h"
#include "Twips.h"
#include "identity/AppInfo.h"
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
    , m_services(std::move(services))
    , m_reportFolder(m_services.folders.appFolder)
{
    setObjectName(QStringLiteral("mainWindow"));
    MakeBusyAware(*this);
    // Handed-over files look again this often whether the window is free.
    m_pendingFilesTimer.setInterval(200);
    connect(&m_pendingFilesTimer, &QTimer::timeout, this, &MainWindow::openHandedOverFiles);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/zorvane.svg")));
    buildControls();
    buildMenuBar();
    createWindowShortcuts();
    // Nothing moves or scales: the window keeps the size of its contents.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    RemoveMaximizeButton(*this);
    loadStartupState();
}

MainWindow::~MainWindow() = default;

void MainWindow::loadStartupState()
{
    const StartupState startup = StartupSettings::Run(settingsFile(), m_reportFolder.toStdString(),
                                                      m_services.folders.homeFolder.toStdString());
    m_initialFolder = QString::fromStdString(startup.initialFolder);
    m_runOnTrayItem->setChecked(startup.trayChecked);
    m_autoSaveReportItem->setChecked(startup.saveMsgChecked);
    m_sealItem->setChecked(startup.sealChecked);
    drawSteps();

    setWindowTitle(ToQString(appinfo::Title));
    m_statusPanel->setFixedWidth(TwipsToPixels(3100));
    fitStatusPanelFont();
    m_statusPanel->setText(ToQString(appinfo::HomePageCaption));

    fillToolbarPictures();
    createToolbarButtons();
    // Both markers "no", Back and Next unavailable, as the step state starts.
    stepsChanged();

    report(QStringLiteral("--  start  ") + ToQString(appinfo::Title));
    report(QStringLiteral("--  Messages-  ") +
           QLocale::system().toString(m_services.clock().date(), QLocale::ShortFormat));

    m_steps.lowerBusyFlag();

    if (m_runOnTrayItem->isChecked()) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A running operation owns the window: the request is refused without a word and
    // the work goes on. Escape is the way to stop it.
    if (m_steps.isBusy()) {
        event->ignore();
        return;
    }
    event->accept();
    m_services.endProgram();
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
        if (watched == m_background) {
            onHoverBackground();
        } else if (watched == m_reportList->viewport()) {
            onHoverReportList();
        } else if (watched == m_statusBar || watched == m_statusPanel) {
            onHoverStatusBar();
        } else if (watched == m_toolbar || watched->parent() == m_toolbar) {
            onHoverToolbar();
        }
    } else if (event->type() == QEvent::KeyPress && watched == m_reportList) {
        // Enter opens the current line, as a double click does.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showReportLine();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               (watched == m_statusBar || watched == m_statusPanel)) {
        onStatusBarDoubleClick();
        // Taken here: from the panel it would go on to the bar and open the page twice.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::onWindowStateChanged()
{
    if (m_runOnTrayItem->isChecked() && isMinimized()) {
        goToTray();
    }
}

void MainWindow::exitProgram()
{
    if (m_steps.isBusy()) {
        return;
    }
    m_services.endProgram();
}

} // namespace zorvane
