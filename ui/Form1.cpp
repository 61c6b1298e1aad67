#include "Form1.h"

#include "QtText.h"
#include "Twips.h"
#include "engine/AppInfo.h"
#include "settings/StartupSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QStatusBar>
#include <QToolBar>

namespace zorvane {

Form1::Form1(Form1Services services, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services))
    , reportFolder_(services_.folders.appFolder)
    , reportFile_((reportFolder_ + ToQString(ReportFile::FileName)).toStdString())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/zorvane.svg")));
    buildControls();
    buildMenuBar();
    // Nothing moves or scales: the window keeps the size of its contents.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    Form_Load();
}

Form1::~Form1()
{
    // The tray icon goes with the window it brings back.
    services_.trayIcon->remove();
}

void Form1::Form_Load()
{
    const StartupState startup = StartupSettings::Run(settingsFile(), reportFolder_.toStdString(),
                                                      services_.folders.homeFolder.toStdString());
    initialFolder_ = QString::fromStdString(startup.initialFolder);
    mnuHideScreen_->setChecked(startup.trayChecked);
    mnuSaveMsg_->setChecked(startup.saveMsgChecked);

    setWindowTitle(ToQString(appinfo::Title));
    statusPanel1_->setFixedWidth(TwipsToPixels(3100));
    fitStatusPanelFont();
    statusPanel1_->setText(ToQString(appinfo::HomePageCaption));

    fillImageList1();
    resetStepPictures();
    setSecretMarker(false);
    setCarrierMarker(false);
    fillImageList2();
    createToolbarButtons();

    Display_stateList(QStringLiteral("--  start  ") + ToQString(appinfo::Title));
    Display_stateList(QStringLiteral("--  Messages-  ") +
                      QLocale::system().toString(services_.clock().date(), QLocale::ShortFormat));

    setNextAvailable(false);
    setBackAvailable(false);
    lowerBusyFlag();

    if (mnuHideScreen_->isChecked()) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    services_.endProgram();
}

bool Form1::Form_QueryUnload() const
{
    // A running operation owns the window; the request is refused without a word.
    return isBusy();
}

void Form1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        Form_Resize();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        Form_LostFocus();
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == background_) {
            Form_MouseMove();
        } else if (watched == stateList_->viewport()) {
            stateList_MouseMove();
        } else if (watched == statBar_ || watched == statusPanel1_) {
            StatBar_MouseMove();
        } else if (watched == toolbar1_ || watched->parent() == toolbar1_) {
            Toolbar1_MouseMove();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               (watched == statBar_ || watched == statusPanel1_)) {
        StatBar_dblClick();
        // Taken here: from the panel it would go on to the bar and open the page twice.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::Form_Resize()
{
    if (mnuHideScreen_->isChecked() && isMinimized()) {
        GoToTray();
    }
}

void Form1::mnuExit_Click()
{
    if (isBusy()) {
        return;
    }
    services_.endProgram();
}

} // namespace zorvane
