// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <string>

class QPlainTextEdit;

namespace zorvane {

// The Messages Report viewer: the saved report file as it was when the window
// was made, in a resizable window whose text box always fills it. It never
// writes anything; closing it deletes it, so the next opening reads the file anew.
class ReportViewer : public QWidget
{
    Q_OBJECT

public:
    // The report file is the "AppPath" folder of the settings file followed by
    // "msg.rep"; `reportFolder` stands in when that setting is empty.
    ReportViewer(std::string settingsFile, std::string reportFolder, QWidget* parent = nullptr);

    static constexpr QSize InitialClientSize{313, 169};
    static constexpr const char* NoReportText = "No Messages Report";

    [[nodiscard]] QString text() const;

private:
    void loadReport();
    [[nodiscard]] std::string reportFilePath() const;
    [[nodiscard]] static QString readReport(const QString& path);

    std::string m_settingsFile;
    std::string m_reportFolder;
    QPlainTextEdit* m_reportText = nullptr;
};

} // namespace zorvane
