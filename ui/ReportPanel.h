// SPDX-License-Identifier: MIT
#pragma once

#include "report/ReportFailureNotice.h"
#include "report/ReportFile.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <string>

class QListWidget;
class QWidget;

namespace zorvane {

// The Messages Report as the main window shows it: the list of lines, each after the
// time of day, and the report file they go to while auto-save is on.
class ReportPanel
{
public:
    // The list is made on `client`; `clock` gives the time of each line.
    ReportPanel(QWidget* client, std::string reportFile, std::function<QDateTime()> clock);

    [[nodiscard]] QListWidget* list() const { return m_list; }

    // Adds one line: the time of day, one blank, the text; to the file too while
    // `autoSave` is on. A file that cannot be written is named in the list only.
    void add(const QString& text, bool autoSave);
    // The text of the last line added, without its time.
    [[nodiscard]] const QString& lastText() const { return m_lastText; }

private:
    void addListLine(const QString& line);
    [[nodiscard]] QString timeText() const;

    QListWidget* m_list = nullptr;
    ReportFile m_file;
    ReportFailureNotice m_failureNotice;
    std::function<QDateTime()> m_clock;
    QString m_lastText;
};

} // namespace zorvane
