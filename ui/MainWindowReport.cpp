// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "ReportTime.h"
#include "flows/PathText.h"
#include "platform/DialogService.h"
#include "settings/IniSettings.h"
#include "settings/SettingKeys.h"

#include <QAction>
#include <QListWidget>

namespace zorvane {

void MainWindow::report(const QString& rawText)
{
    // Every line passes here: a path or name in it is shown escaped, so that it can
    // neither pass for another nor disturb the list or the report file.
    const QString text = pathtext::DisplayPath(rawText);
    const std::optional<OperationOutcome> outcome = operationWatch_.see(text);
    if (outcome && outcome->kind == OperationOutcome::Kind::Written && stopRequested_) {
        // Escape came once nothing could stop the operation: it still gets an answer.
        stopRequested_ = false;
        report(TooLateToStopLine);
    }
    std::optional<std::string> notice;
    if (autoSaveReportItem_->isChecked()) {
        const QString fileLine = timeText() + QLatin1Char(' ') + text;
        const auto appended = reportFile_.appendLine(fileLine.toStdString());
        if (!appended) {
            notice = reportFailureNotice_.noticeFor(reportFile_.path(), appended.error());
        }
    }
    addListLine(timeText() + QLatin1Char(' ') + text);
    // The notice is shown in the list only: the file is the thing that failed.
    if (notice) {
        addListLine(timeText() + QLatin1Char(' ') +
                    pathtext::DisplayPath(QString::fromStdString(*notice)));
    }
    if (outcome) {
        tellOutcome(*outcome);
    }
}

void MainWindow::addListLine(const QString& line)
{
    reportList_->addItem(line);
    const int last = reportList_->count() - 1;
    reportList_->setCurrentRow(last);
    reportList_->scrollToItem(reportList_->item(last));
}

QString MainWindow::timeText() const
{
    return ReportTimeText(services_.clock().time(), QLocale::system());
}

void MainWindow::eraseReport()
{
    if (isBusy()) {
        return;
    }
    std::string folder = IniSettings::ReadSetting(settingsFile(), settingkeys::AppPathSection,
                                                  settingkeys::AppPathKey);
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
    if (isBusy()) {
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
