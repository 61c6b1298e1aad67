// SPDX-License-Identifier: MIT
#include "AboutBox.h"

#include "ImageList.h"
#include "QtText.h"
#include "Twips.h"
#include "engine/AppInfo.h"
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
    , urlOpener_(urlOpener)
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
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setAccessibleName(ToQString(appinfo::Name) + QStringLiteral(" picture"));
    picture_->setGeometry(QRect(QPoint(0, 0), ClientSize));
    picture_->setPixmap(ImageList::rendered(QStringLiteral(":/pictures/about.svg"), ClientSize,
                                            devicePixelRatioF()));

    // The home page link lies over the right end of the version label, so it is
    // made after it.
    versionLabel_ = MakeLabel(this, "versionLabel", TwipsToPixels(0, 0, 4965, 255), QString());
    homePageLink_ = MakeLabel(this, "homePageLink", TwipsToPixels(3120, 0, 1905, 255),
                              ToQString(appinfo::HomePageCaption));
    mailLink_ = MakeLabel(this, "mailLink", TwipsToPixels(0, 2775, 5175, 255),
                          ToQString(appinfo::SupportMailAddress));

    QFont small = font();
    small.setPointSizeF(8);
    const QString textColour = QStringLiteral("color: #1e2a3a; padding-left: 3px;");
    const QString linkColour = QStringLiteral("color: #14676f; padding-left: 3px;");
    for (QLabel* label : {versionLabel_, homePageLink_, mailLink_}) {
        label->setFont(small);
        label->setStyleSheet(label == versionLabel_ ? textColour : linkColour);
    }
    for (QLabel* link : {homePageLink_, mailLink_}) {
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
         {static_cast<QWidget*>(picture_), static_cast<QWidget*>(versionLabel_),
          static_cast<QWidget*>(homePageLink_), static_cast<QWidget*>(mailLink_)}) {
        child->installEventFilter(this);
    }
}

void AboutBox::showVersion()
{
    versionLabel_->setText(QLatin1Char('V') + ToQString(appinfo::Version));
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
    if (watched == homePageLink_) {
        openHomePage();
    } else if (watched == mailLink_) {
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
        wasActive_ = true;
    } else if (focusWindow != nullptr && wasActive_) {
        closeOnce();
    }
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                           event->key() == Qt::Key_Space;
    if (activates && homePageLink_->hasFocus()) {
        openHomePage();
        return;
    }
    if (activates && mailLink_->hasFocus()) {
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
    urlOpener_.open(ToQString(appinfo::HomePageAddress));
    closeOnce();
}

void AboutBox::writeSupportMail()
{
    urlOpener_.open(QStringLiteral("mailto:") + ToQString(appinfo::SupportMailAddress));
    closeOnce();
}

void AboutBox::closeOnce()
{
    // Hiding an active window deactivates it, which comes back here.
    if (closing_) {
        return;
    }
    closing_ = true;
    close();
}

} // namespace zorvane
