#include "Form1.h"
#include "FrmAbout.h"
#include "FrmCfg.h"
#include "FrmMsg.h"
#include "HelpWindow.h"
#include "QtText.h"
#include "WindowPlacement.h"
#include "engine/AppInfo.h"
#include "settings/IniSettings.h"
#include "settings/SettingKeys.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace zorvane {

void Form1::mnuViewMsg_Click()
{
    if (isBusy()) {
        return;
    }
    // The viewer reads from the report folder; the file dialogs' folder is kept.
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(reportFolder_);
    if (!frmMsg_) {
        frmMsg_ = new FrmMsg(settingsFile(), reportFolder_.toStdString(), this);
        CentreOver(*frmMsg_, *this);
    }
    frmMsg_->show();
    frmMsg_->raise();
    frmMsg_->activateWindow();
    QDir::setCurrent(previousFolder);
}

void Form1::mnuConfiguration_Click()
{
    if (!frmCfg_) {
        frmCfg_ = new FrmCfg(settingsFile(), services_.folders.homeFolder.toStdString(),
                             services_.dialogs, this);
    }
    frmCfg_->show();
    frmCfg_->raise();
    frmCfg_->activateWindow();
}

void Form1::mnuHideScreen_Click()
{
    // The menu item has already toggled its check mark.
    const bool checked = mnuHideScreen_->isChecked();
    static_cast<void>(IniSettings::WriteSetting(
        settingsFile(), settingkeys::OptionSection, settingkeys::TrayKey,
        checked ? settingkeys::CheckedValue : settingkeys::UncheckedValue));
    // Clearing the option leaves the window where it is, also in the tray.
    if (checked) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void Form1::GoToTray()
{
    TrayIcon& tray = *services_.trayIcon;
    if (tray.isShown()) {
        return;
    }
    tray.onLeftPress([this] { restoreFromTray(); });
    tray.onRightPress([this] { showTrayMenu(); });
    if (!tray.add(windowIcon(), ToQString(appinfo::Name))) {
        // No notification area: the window stays minimized on the taskbar.
        return;
    }
    const QList<QAction*> menus = menuBar()->actions();
    trayMenu_ = menus.isEmpty() ? nullptr : menus.first()->menu();
    // With this window hidden, closing another window of the program (a help
    // window, a dialog) must not end it; it ends through Exit only.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Hidden once the minimize that brought us here is through: hiding from within
    // it brings the window back wrongly on some desktops, and at start-up the
    // window is shown after it loads.
    QTimer::singleShot(0, this, [this] {
        if (services_.trayIcon->isShown()) {
            hide();
        }
    });
}

void Form1::restoreFromTray()
{
    services_.trayIcon->remove();
    showNormal();
    raise();
    activateWindow();
}

// The "&Files" menu at the pointer; its items run their usual handlers while the
// window stays hidden.
void Form1::showTrayMenu()
{
    if (trayMenu_ == nullptr) {
        return;
    }
    trayMenu_->popup(QCursor::pos());
}

void Form1::mnuHelp_Click()
{
    showDocument(helpWindow_, HelpDocuments::HelpFileName);
}

void Form1::mnuLicense_Click()
{
    showDocument(licenseWindow_, HelpDocuments::LicenseFileName);
}

void Form1::showDocument(QPointer<HelpWindow>& window, std::string_view fileName)
{
    if (!window) {
        const QString path = services_.helpDocuments.find(fileName);
        if (path.isEmpty()) {
            // A missing document shows nothing, as a missing help file always has.
            return;
        }
        window = new HelpWindow(path, *services_.urlOpener, this);
        CentreOver(*window, *this);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void Form1::mnuHomePage_Click()
{
    services_.urlOpener->open(ToQString(appinfo::HomePageAddress));
}

// Only while the panel shows the home page address; a step button's hint is no link.
void Form1::StatBar_dblClick()
{
    if (statusPanel1_->text() != ToQString(appinfo::HomePageCaption)) {
        return;
    }
    mnuHomePage_Click();
}

void Form1::mnuAbout_Click()
{
    if (!frmAbout_) {
        frmAbout_ = new FrmAbout(*services_.urlOpener, this);
        CentreOver(*frmAbout_, *this);
    }
    frmAbout_->show();
    frmAbout_->raise();
    frmAbout_->activateWindow();
}

} // namespace zorvane
