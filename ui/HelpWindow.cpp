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
    , path_(path)
    , urlOpener_(urlOpener)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("browser"));
    // Every link comes to followLink, which decides where it opens.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    browser_->setSource(QUrl::fromLocalFile(path_));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);

    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QFileInfo(path_).fileName() : title);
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
        urlOpener_.open(link.toString());
        return;
    }
    // Anchors and the other document: resolved against the one shown.
    browser_->setSource(browser_->source().resolved(link));
}

} // namespace zorvane
