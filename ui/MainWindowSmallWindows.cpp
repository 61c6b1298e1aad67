// SPDX-License-Identifier: MIT
#include "AboutBox.h"
#include "ConfigurationDialog.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "QtText.h"
#include "ReportViewer.h"
#include "WindowPlacement.h"
#include "engine/AppInfo.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace zorvane {

void MainWindow::viewReport()
{
    if (steps_.isBusy()) {
        return;
    }
    // The viewer reads from the report folder; the file dialogs' folder is kept.
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(reportFolder_);
    if (!reportViewer_) {
        reportViewer_ = new ReportViewer(settingsFile(), reportFolder_.toStdString(), this);
        CentreOver(*reportViewer_, *this);
    }
    reportViewer_->show();
    reportViewer_->raise();
    reportViewer_->activateWindow();
    QDir::setCurrent(previousFolder);
}

void MainWindow::openConfiguration()
{
    if (!configurationDialog_) {
        configurationDialog_ = new ConfigurationDialog(
            settingsFile(), services_.folders.homeFolder.toStdString(), services_.dialogs, this);
    }
    configurationDialog_->show();
    configurationDialog_->raise();
    configurationDialog_->activateWindow();
}

void MainWindow::showHelp()
{
    showDocument(helpWindow_, HelpDocuments::HelpFileName);
}

void MainWindow::showLicense()
{
    showDocument(licenseWindow_, HelpDocuments::LicenseFileName);
}

void MainWindow::showDocument(QPointer<HelpWindow>& window, std::string_view fileName)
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

void MainWindow::openHomePage()
{
    services_.urlOpener->open(ToQString(appinfo::HomePageAddress));
}

// Only while the panel shows the home page address; a step button's hint is no link.
void MainWindow::onStatusBarDoubleClick()
{
    if (statusPanel_->text() != ToQString(appinfo::HomePageCaption)) {
        return;
    }
    openHomePage();
}

void MainWindow::showAbout()
{
    if (!aboutBox_) {
        aboutBox_ = new AboutBox(*services_.urlOpener, this);
        CentreOver(*aboutBox_, *this);
    }
    aboutBox_->show();
    aboutBox_->raise();
    aboutBox_->activateWindow();
}

} // namespace zorvane
