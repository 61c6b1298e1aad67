// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLabel;
class QWindow;

namespace zorvane {

class UrlOpener;

// The about box: a borderless picture with the version, the home page and the
// support mail address, kept above all other windows. A click anywhere, Escape or
// Enter, or another window of the program becoming active closes it; closing
// deletes it. The home page and the mail address open in the desktop's browser and
// mail program; Tab reaches them, and Enter or Space opens the one with the focus.
class AboutBox : public QWidget
{
    Q_OBJECT

public:
    explicit AboutBox(UrlOpener& urlOpener, QWidget* parent = nullptr);

    static constexpr QSize ClientSize{341, 202};

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void showVersion();
    void openHomePage();
    void writeSupportMail();
    void closeOnce();
    void onFocusWindowChanged(QWindow* focusWindow);

    UrlOpener& m_urlOpener;
    QLabel* m_picture = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_homePageLink = nullptr;
    QLabel* m_mailLink = nullptr;
    bool m_closing = false;
    bool m_wasActive = false;
};

} // namespace zorvane
