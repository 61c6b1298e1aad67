// SPDX-License-Identifier: MIT
#include "HelpWindow.h"

#include "platform/UrlOpener.h"

#include <QFileInfo>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zorvane {

HelpWindow::HelpWindow(const QString& path, UrlOpener& urlOpener, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_path(path)
    , m_urlOpener(urlOpener)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("browser"));
    // Every link comes to followLink, which decides where it opens.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    m_browser->setSource(QUrl::fromLocalFile(m_path));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QFileInfo(m_path).fileName() : title);
    resize(InitialSize);
    // Escape closes the window, as it closes a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

void HelpWindow::followLink(const QUrl& link)
{
    const QString scheme = link.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        m_urlOpener.open(link.toString());
        return;
    }
    // Anchors and the other document: resolved against the one shown.
    m_browser->setSource(m_browser->source().resolved(link));
}

} // namespace zorvane
