// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "ReportPanel.h"
#include "flows/PathText.h"
#include "platform/DialogService.h"
#include "settings/AppSettings.h"

#include <QAction>
#include <QListWidget>

namespace zorvane {

void MainWindow::report(const QString& text)
{
    // The watch reads the line as the report shows it, escaped.
    const std::optional<OperationOutcome> outcome =
        m_operationWatch.see(pathtext::DisplayPath(text));
    if (outcome && outcome->kind == OperationOutcome::Kind::Written && m_stopRequested) {
        // Escape came once nothing could stop the operation: it still gets an answer.
        m_stopRequested = false;
        report(TooLateToStopLine);
    }
    m_report->add(text, m_autoSaveReportItem->isChecked());
    if (outcome) {
        tellOutcome(*outcome);
    }
}

void MainWindow::eraseReport()
{
    if (m_steps.isBusy()) {
        return;
    }
    std::string folder = AppSettings(settingsFile()).reportFolder();
    if (folder.empty()) {
        // Never a bare "msg.rep": that would be a file in the current folder.
        folder = m_reportFolder.toStdString();
    }
    const std::string path = folder + std::string(ReportFile::FileName);
    const auto erased = ReportFile::erase(path);
    if (!erased) {
        report(QStringLiteral("--cannot erase the Messages Report ") +
               QString::fromStdString(path) + QStringLiteral(": ") +
               QString::fromStdString(erased.error()));
        return;
    }
    report(QStringLiteral("--Messages Report has been erased"));
}

void MainWindow::showReportLine()
{
    if (m_steps.isBusy()) {
        return;
    }
    const QListWidgetItem* item = m_reportList->currentItem();
    if (item == nullptr) {
        return;
    }
    static_cast<void>(m_dialogs.showMessage(item->text(), MessageButtons::Ok, MessageIcon::None,
                                            QStringLiteral("Zorvane Message")));
}

} // namespace zorvane
