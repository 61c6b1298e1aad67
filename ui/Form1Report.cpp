/*
 * Writes each status line, stamped with the clock's time, to the message list. While Auto save is
 * checked it also goes to the report file, and a failed append adds a notice line to the list
 * only. The file also stores that option, erases the report file and shows a list line in a
 * dialog.
 */
#include "Form1.h"
#include "platform/DialogService.h"
#include "settings/IniSettings.h"
#include "settings/SettingKeys.h"

#include <QAction>
#include <QListWidget>

namespace zorvane {

void Form1::Display_stateList(const QString& text)
{
    std::optional<std::string> notice;
    // The check state is read from the menu item on each call, so toggling it takes effect on the
    // next line.
    if (mnuSaveMsg_->isChecked()) {
        const QString fileLine = timeText() + QLatin1Char(' ') + text;
        const auto appended = reportFile_.appendLine(fileLine.toStdString());
        if (!appended) {
            notice = reportFailureNotice_.noticeFor(reportFile_.path(), appended.error());
        }
    }
    addListLine(timeText() + QLatin1Char(' ') + text);
    // The notice is shown in the list only: the file is the thing that failed.
    if (notice) {
        addListLine(timeText() + QLatin1Char(' ') + QString::fromStdString(*notice));
    }
}

void Form1::addListLine(const QString& line)
{
    stateList_->addItem(line);
    const int last = stateList_->count() - 1;
    stateList_->setCurrentRow(last);
    stateList_->scrollToItem(stateList_->item(last));
}

QString Form1::timeText() const
{
    // Formats the injected clock's time in 24-hour form, e.g. 14:05:09, so tests with a fixed
    // clock get fixed stamps.
    return services_.clock().time().toString(QStringLiteral("HH:mm:ss"));
}

void Form1::mnuSaveMsg_Click()
{
    // The menu item has already toggled its check mark.
    const auto value =
        mnuSaveMsg_->isChecked() ? settingkeys::CheckedValue : settingkeys::UncheckedValue;
    static_cast<void>(IniSettings::WriteSetting(settingsFile(), settingkeys::OptionSection,
                                                settingkeys::SaveMsgKey, value));
}

void Form1::mnuEraseMsg_Click()
{
    if (isBusy()) {
        return;
    }
    std::string folder = IniSettings::ReadSetting(settingsFile(), settingkeys::AppPathSection,
                                                  settingkeys::AppPathKey);
    // The folder from the settings file wins. It is joined to the file name as a plain string, so
    // either folder needs a trailing separator.
    if (folder.empty()) {
        // Never a bare "msg.rep": that would be a file in the current folder.
        folder = reportFolder_.toStdString();
    }
    const std::string path = folder + std::string(ReportFile::FileName);
    const auto erased = ReportFile::erase(path);
    if (!erased) {
        Display_stateList(QStringLiteral("--cannot erase the Messages Report ") +
                          QString::fromStdString(path) + QStringLiteral(": ") +
                          QString::fromStdString(erased.error()));
        return;
    }
    Display_stateList(QStringLiteral("--Messages Report has been erased"));
}

void Form1::stateList_DblClick()
{
    if (isBusy()) {
        return;
    }
    const QListWidgetItem* item = stateList_->currentItem();
    // No current item, as in an empty list, means there is nothing to show.
    if (item == nullptr) {
        return;
    }
    static_cast<void>(services_.dialogs.showMessage(
        item->text(), MessageButtons::Ok, MessageIcon::None, QStringLiteral("Zorvane Message")));
}

} // namespace zorvane
