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
    , m_settingsFile(std::move(settingsFile))
    , m_reportFolder(std::move(reportFolder))
{
    setObjectName(QStringLiteral("reportViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Messages Report"));

    m_reportText = new QPlainTextEdit(this);
    m_reportText->setObjectName(QStringLiteral("reportText"));
    // Report lines keep their length; long ones scroll sideways.
    m_reportText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_reportText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_reportText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The layout keeps the text box filling the window at every size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_reportText);

    resize(InitialClientSize);
    // Escape closes the window, as it closes a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    loadReport();
}

QString ReportViewer::text() const
{
    return m_reportText->toPlainText();
}

void ReportViewer::loadReport()
{
    const QString path = QString::fromStdString(reportFilePath());
    // Read-only, hidden and unreadable files all count as existing.
    if (!QFileInfo::exists(path)) {
        m_reportText->setPlainText(QLatin1String(NoReportText));
        return;
    }
    m_reportText->setPlainText(readReport(path));
}

std::string ReportViewer::reportFilePath() const
{
    std::string folder = AppSettings(m_settingsFile).reportFolder();
    if (folder.empty()) {
        // Never a bare "msg.rep": that would be a file in whatever folder is current.
        folder = m_reportFolder;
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
