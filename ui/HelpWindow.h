// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace zorvane {

class UrlOpener;

// Shows one of the program's HTML documents, modeless. Links within the
// documents are followed here; web and mail links go to the desktop.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // `path` is an existing document.
    HelpWindow(const QString& path, UrlOpener& urlOpener, QWidget* parent = nullptr);

    static constexpr QSize InitialSize{640, 520};

    [[nodiscard]] QString documentPath() const { return m_path; }

private slots:
    void followLink(const QUrl& link);

private:
    QString m_path;
    UrlOpener& m_urlOpener;
    QTextBrowser* m_browser = nullptr;
};

} // namespace zorvane
