// SPDX-License-Identifier: MIT
#include "AboutBox.h"

#include "ImageList.h"
#include "QtText.h"
#include "Twips.h"
#include "identity/AppInfo.h"
#include "platform/UrlOpener.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

namespace zorvane {
namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, QRect place, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

AboutBox::AboutBox(UrlOpener& urlOpener, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_urlOpener(urlOpener)
{
    setObjectName(QStringLiteral("aboutBox"));
    // The box has no title bar; screen readers name it all the same.
    setAccessibleName(QStringLiteral("About ") + ToQString(appinfo::Name));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ClientSize);
    // Takes the keys while shown, so Escape and Enter reach it.
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    showVersion();
    // The box, not its first link, has the focus when it opens, so that Enter closes it.
    setFocus(Qt::OtherFocusReason);
    // Another window of this program taking the focus closes the box; another
    // program's window does not (the box stays on top of it). Queued: the window
    // system reports the change while the activation is still going on.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &AboutBox::onFocusWindowChanged,
            Qt::QueuedConnection);
}

void AboutBox::buildControls()
{
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setAccessibleName(ToQString(appinfo::Name) + QStringLiteral(" picture"));
    m_picture->setGeometry(QRect(QPoint(0, 0), ClientSize));
    m_picture->setPixmap(ImageList::rendered(QStringLiteral(":/pictures/about.svg"), ClientSize,
                                             devicePixelRatioF()));

    // The home page link lies over the right end of the version label, so it is
    // made after it.
    m_versionLabel = MakeLabel(this, "versionLabel", TwipsToPixels(0, 0, 4965, 255), QString());
    m_homePageLink = MakeLabel(this, "homePageLink", TwipsToPixels(3120, 0, 1905, 255),
                               ToQString(appinfo::HomePageCaption));
    m_mailLink = MakeLabel(this, "mailLink", TwipsToPixels(0, 2775, 5175, 255),
                           ToQString(appinfo::SupportMailAddress));

    QFont small = font();
    small.setPointSizeF(8);
    const QString textColour = QStringLiteral("color: #1e2a3a; padding-left: 3px;");
    const QString linkColour = QStringLiteral("color: #14676f; padding-left: 3px;");
    for (QLabel* label : {m_versionLabel, m_homePageLink, m_mailLink}) {
        label->setFont(small);
        label->setStyleSheet(label == m_versionLabel ? textColour : linkColour);
    }
    for (QLabel* link : {m_homePageLink, m_mailLink}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setAccessibleDescription(QStringLiteral("link"));
        // Tab reaches the links, Enter or Space opens the one with the focus, which
        // shows a frame.
        link->setFocusPolicy(Qt::TabFocus);
        link->setStyleSheet(
            QStringLiteral("QLabel { %1 } QLabel:focus { border: 1px solid #14676f; }")
                .arg(linkColour));
    }
    for (QWidget* child :
         {static_cast<QWidget*>(m_picture), static_cast<QWidget*>(m_versionLabel),
          static_cast<QWidget*>(m_homePageLink), static_cast<QWidget*>(m_mailLink)}) {
        child->installEventFilter(this);
    }
}

void AboutBox::showVersion()
{
    m_versionLabel->setText(QLatin1Char('V') + ToQString(appinfo::Version));
    setWindowState(Qt::WindowNoState);
}

// A click is a release over the control that took the press.
bool AboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease) {
        return QWidget::eventFilter(watched, event);
    }
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        return true;
    }
    if (watched == m_homePageLink) {
        openHomePage();
    } else if (watched == m_mailLink) {
        writeSupportMail();
    } else {
        closeOnce();
    }
    return true;
}

void AboutBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        closeOnce();
    }
}

void AboutBox::onFocusWindowChanged(QWindow* focusWindow)
{
    // Activations still on their way when the box opened do not count.
    if (focusWindow != nullptr && focusWindow == windowHandle()) {
        m_wasActive = true;
    } else if (focusWindow != nullptr && m_wasActive) {
        closeOnce();
    }
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                           event->key() == Qt::Key_Space;
    if (activates && m_homePageLink->hasFocus()) {
        openHomePage();
        return;
    }
    if (activates && m_mailLink->hasFocus()) {
        writeSupportMail();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        closeOnce();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void AboutBox::openHomePage()
{
    m_urlOpener.open(ToQString(appinfo::HomePageAddress));
    closeOnce();
}

void AboutBox::writeSupportMail()
{
    m_urlOpener.open(QStringLiteral("mailto:") + ToQString(appinfo::SupportMailAddress));
    closeOnce();
}

void AboutBox::closeOnce()
{
    // Hiding an active window deactivates it, which comes back here.
    if (m_closing) {
        return;
    }
    m_closing = true;
    close();
}

} // namespace zorvane
