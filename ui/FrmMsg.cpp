#include "FrmMsg.h"

#include "report/ReportFile.h"
#include "settings/IniSettings.h"
#include "settings/SettingKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zorvane {

FrmMsg::FrmMsg(std::string settingsFile, std::string reportFolder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , settingsFile_(std::move(settingsFile))
    , reportFolder_(std::move(reportFolder))
{
    setObjectName(QStringLiteral("frmMsg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Messages Report"));

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    // Report lines keep their length; long ones scroll sideways.
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The layout keeps the text box filling the window at every size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text1_);

    resize(InitialClientSize);
    Form_Load();
}

QString FrmMsg::text() const
{
    return text1_->toPlainText();
}

void FrmMsg::Form_Load()
{
    const QString path = QString::fromStdString(reportFilePath());
    // Read-only, hidden and unreadable files all count as existing.
    if (!QFileInfo::exists(path)) {
        text1_->setPlainText(QLatin1String(NoReportText));
        return;
    }
    text1_->setPlainText(readReport(path));
}

std::string FrmMsg::reportFilePath() const
{
    std::string folder = IniSettings::ReadSetting(settingsFile_, settingkeys::AppPathSection,
                                                  settingkeys::AppPathKey);
    if (folder.empty()) {
        // Never a bare "msg.rep": that would be a file in whatever folder is current.
        folder = reportFolder_;
    }
    return folder + std::string(ReportFile::FileName);
}

// A report that exists but cannot be read says so in the text box, rather
// than passing for an empty report.
QString FrmMsg::readReport(const QString& path)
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
