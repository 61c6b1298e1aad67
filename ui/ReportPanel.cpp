// SPDX-License-Identifier: MIT
#include "ReportPanel.h"

#include "ReportTime.h"
#include "Twips.h"
#include "flows/PathText.h"

#include <QListWidget>
#include <QLocale>
#include <optional>
#include <utility>

namespace zorvane {
namespace {

// Each new line becomes the current one. Qt's list tells screen readers that the focus
// moved to the new line even while the keyboard focus is elsewhere, so that their idea
// of the focus and the real one part; here only a list that has the focus says so.
class ReportList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (hasFocus()) {
            QListWidget::currentChanged(current, previous);
            return;
        }
        QAbstractItemView::currentChanged(current, previous);
    }
};

} // namespace

ReportPanel::ReportPanel(QWidget* client, std::string reportFile, std::function<QDateTime()> clock)
    : m_file(std::move(reportFile))
    , m_clock(std::move(clock))
{
    m_list = new ReportList(client);
    m_list->setObjectName(QStringLiteral("reportList"));
    m_list->setGeometry(TwipsToPixels(0, 2760, 4650, 1815));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(QStringLiteral("Messages Report"));
    // The light grey background comes with dark text, so the lines stay readable
    // under a dark desktop palette too.
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    listPalette.setColor(QPalette::Text, Qt::black);
    // The current line and the focus show in a colour chosen against that grey, not
    // the desktop's, which a dark scheme makes near-black or near-white.
    listPalette.setColor(QPalette::Highlight, QColor(0x14, 0x67, 0x6F));
    listPalette.setColor(QPalette::HighlightedText, Qt::white);
    m_list->setPalette(listPalette);
}

void ReportPanel::add(const QString& rawText, bool autoSave)
{
    // Every line passes here: a path or name in it is shown escaped, so that it can
    // neither pass for another nor disturb the list or the report file.
    const QString text = pathtext::DisplayPath(rawText);
    m_lastText = text;
    std::optional<std::string> notice;
    if (autoSave) {
        const QString fileLine = timeText() + QLatin1Char(' ') + text;
        const auto appended = m_file.appendLine(fileLine.toStdString());
        if (!appended) {
            notice = m_failureNotice.noticeFor(m_file.path(), appended.error());
        }
    }
    addListLine(timeText() + QLatin1Char(' ') + text);
    // The notice is shown in the list only: the file is the thing that failed.
    if (notice) {
        addListLine(timeText() + QLatin1Char(' ') +
                    pathtext::DisplayPath(QString::fromStdString(*notice)));
    }
}

void ReportPanel::addListLine(const QString& line)
{
    m_list->addItem(line);
    const int last = m_list->count() - 1;
    m_list->setCurrentRow(last);
    m_list->scrollToItem(m_list->item(last));
}

QString ReportPanel::timeText() const
{
    return ReportTimeText(m_clock().time(), QLocale::system());
}

} // namespace zorvane
