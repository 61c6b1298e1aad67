#include "FrmAbout.h"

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

FrmAbout::FrmAbout(UrlOpener& urlOpener, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , urlOpener_(urlOpener)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ClientSize);
    buildControls();
    Form_Load();
}

void FrmAbout::buildControls()
{
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setGeometry(QRect(QPoint(0, 0), ClientSize));
    picture_->setPixmap(ImageList::rendered(QStringLiteral(":/pictures/about.svg"), ClientSize,
                                            devicePixelRatioF()));

    // Label2 lies over the right end of Label1, so it is made after it.
    label1_ = MakeLabel(this, "Label1", TwipsToPixels(0, 0, 4965, 255), QString());
    label2_ = MakeLabel(this, "Label2", TwipsToPixels(3120, 0, 1905, 255),
                        ToQString(appinfo::HomePageCaption));
    label3_ = MakeLabel(this, "Label3", TwipsToPixels(0, 2775, 5175, 255),
                        ToQString(appinfo::SupportMailAddress));

    QFont small = font();
    small.setPointSizeF(8);
    const QString textColour = QStringLiteral("color: #1e2a3a; padding-left: 3px;");
    const QString linkColour = QStringLiteral("color: #14676f; padding-left: 3px;");
    for (QLabel* label : {label1_, label2_, label3_}) {
        label->setFont(small);
        label->setStyleSheet(label == label1_ ? textColour : linkColour);
    }
    for (QLabel* link : {label2_, label3_}) {
        link->setCursor(Qt::PointingHandCursor);
    }
    for (QWidget* child : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(label1_),
                           static_cast<QWidget*>(label2_), static_cast<QWidget*>(label3_)}) {
        child->installEventFilter(this);
    }
}

void FrmAbout::Form_Load()
{
    label1_->setText(QLatin1Char('V') + ToQString(appinfo::Version));
    setWindowState(Qt::WindowNoState);
}

// A click is a release over the control that took the press.
bool FrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease) {
        return QWidget::eventFilter(watched, event);
    }
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        return true;
    }
    if (watched == label2_) {
        Label2_Click();
    } else if (watched == label3_) {
        Label3_Click();
    } else {
        form_Click();
    }
    return true;
}

void FrmAbout::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        form_Click();
    }
}

// Leaving the box for another window closes it, as a click does.
bool FrmAbout::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        unload();
    }
    return QWidget::event(event);
}

void FrmAbout::form_Click()
{
    unload();
}

void FrmAbout::Label2_Click()
{
    urlOpener_.open(ToQString(appinfo::HomePageAddress));
    unload();
}

void FrmAbout::Label3_Click()
{
    urlOpener_.open(QStringLiteral("mailto:") + ToQString(appinfo::SupportMailAddress));
    unload();
}

void FrmAbout::unload()
{
    // Hiding an active window deactivates it, which comes back here.
    if (unloading_) {
        return;
    }
    unloading_ = true;
    close();
}

} // namespace zorvane
