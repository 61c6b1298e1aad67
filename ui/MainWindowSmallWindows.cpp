// SPDX-License-Identifier: MIT
#include "AboutBox.h"
#include "ConfigurationDialog.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "QtText.h"
#include "ReportViewer.h"
#include "WindowPlacement.h"
#include "identity/AppInfo.h"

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
    if (m_steps.isBusy()) {
        return;
    }
    // The viewer reads from the report folder; the file dialogs' folder is kept.
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(m_reportFolder);
    if (!m_reportViewer) {
        m_reportViewer = new ReportViewer(settingsFile(), m_reportFolder.toStdString(), this);
        CentreOver(*m_reportViewer, *this);
    }
    m_reportViewer->show();
    m_reportViewer->raise();
    m_reportViewer->activateWindow();
    QDir::setCurrent(previousFolder);
}

void MainWindow::openConfiguration()
{
    if (!m_configurationDialog) {
        m_configurationDialog = new ConfigurationDialog(
            settingsFile(), m_services.folders.homeFolder.toStdString(), m_dialogs, this);
    }
    m_configurationDialog->show();
    m_configurationDialog->raise();
    m_configurationDialog->activateWindow();
}

void MainWindow::showHelp()
{
    showDocument(m_helpWindow, HelpDocuments::HelpFileName);
}

void MainWindow::showLicense()
{
    showDocument(m_licenseWindow, HelpDocuments::LicenseFileName);
}

void MainWindow::showDocument(QPointer<HelpWindow>& window, std::string_view fileName)
{
    if (!window) {
        const QString path = m_services.helpDocuments.find(fileName);
        if (path.isEmpty()) {
            // A missing document shows nothing, as a missing help file always has.
            return;
        }
        window = new HelpWindow(path, *m_services.urlOpener, this);
        CentreOver(*window, *this);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::openHomePage()
{
    m_services.urlOpener->open(ToQString(appinfo::HomePageAddress));
}

// Only while the panel shows the home page address; a step button's hint is no link.
void MainWindow::onStatusBarDoubleClick()
{
    if (m_statusPanel->text() != ToQString(appinfo::HomePageCaption)) {
        return;
    }
    openHomePage();
}

void MainWindow::showAbout()
{
    if (!m_aboutBox) {
        m_aboutBox = new AboutBox(*m_services.urlOpener, this);
        CentreOver(*m_aboutBox, *this);
    }
    m_aboutBox->show();
    m_aboutBox->raise();
    m_aboutBox->activateWindow();
}

} // namespace zorvane
