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
        operationWatch_.see(pathtext::DisplayPath(text));
    if (outcome && outcome->kind == OperationOutcome::Kind::Written && stopRequested_) {
        // Escape came once nothing could stop the operation: it still gets an answer.
        stopRequested_ = false;
        report(TooLateToStopLine);
    }
    report_->add(text, autoSaveReportItem_->isChecked());
    if (outcome) {
        tellOutcome(*outcome);
    }
}

void MainWindow::eraseReport()
{
    if (steps_.isBusy()) {
        return;
    }
    std::string folder = AppSettings(settingsFile()).reportFolder();
    if (folder.empty()) {
        // Never a bare "msg.rep": that would be a file in the current folder.
        folder = reportFolder_.toStdString();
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
    if (steps_.isBusy()) {
        return;
    }
    const QListWidgetItem* item = reportList_->currentItem();
    if (item == nullptr) {
        return;
    }
    static_cast<void>(services_.dialogs.showMessage(
        item->text(), MessageButtons::Ok, MessageIcon::None, QStringLiteral("Zorvane Message")));
}

} // namespace zorvane
