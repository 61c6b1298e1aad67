// SPDX-License-Identifier: MIT
#include "ReportViewer.h"

#include "report/ReportFile.h"
#include "settings/AppSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace zorvane {

ReportViewer::ReportViewer(std::string settingsFile, std::string reportFolder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , settingsFile_(std::move(settingsFile))
    , reportFolder_(std::move(reportFolder))
{
    setObjectName(QStringLiteral("reportViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Messages Report"));

    reportText_ = new QPlainTextEdit(this);
    reportText_->setObjectName(QStringLiteral("reportText"));
    // Report lines keep their length; long ones scroll sideways.
    reportText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    reportText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The layout keeps the text box filling the window at every size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reportText_);

    resize(InitialClientSize);
    // Escape closes the window, as it closes a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    loadReport();
}

QString ReportViewer::text() const
{
    return reportText_->toPlainText();
}

void ReportViewer::loadReport()
{
    const QString path = QString::fromStdString(reportFilePath());
    // Read-only, hidden and unreadable files all count as existing.
    if (!QFileInfo::exists(path)) {
        reportText_->setPlainText(QLatin1String(NoReportText));
        return;
    }
    reportText_->setPlainText(readReport(path));
}

std::string ReportViewer::reportFilePath() const
{
    std::string folder = AppSettings(settingsFile_).reportFolder();
    if (folder.empty()) {
        // Never a bare "msg.rep": that would be a file in whatever folder is current.
        folder = reportFolder_;
    }
    return folder + std::string(ReportFile::FileName);
}

// A report that exists but cannot be read says so in the text box, rather
// than passing for an empty report.
QString ReportViewer::readReport(const QString& path)
{
    QFile file(path);
    QByteArray contents;
    if (file.open(QIODevice::ReadOnly)) {
        contents = file.readAll();
    }
    if (file.error() != QFileDevice::NoError) {
        return QStringLiteral("The Messages Report file %1 cannot be read: %2")
            .arg(path, file.errorString());
    }
    // The report file ends its lines with CR LF; the text box wants bare line feeds.
    return QString::fromUtf8(contents).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace zorvane
