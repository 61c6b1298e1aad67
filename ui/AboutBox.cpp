#include "AboutBox.h"

#include "ImageList.h"
#include "QtText.h"
#include "Twips.h"
#include "engine/AppInfo.h"
#include "platform/UrlOpener.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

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
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ClientSize);
    buildControls();
    showVersion();
}

void AboutBox::buildControls()
{
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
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

// Leaving the box for another window closes it, as a click does.
bool AboutBox::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        closeOnce();
    }
    return QWidget::event(event);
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
