// SPDX-License-Identifier: MIT
#include "ScreenReaderNotices.h"

#include "AtSpiStateChange.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <chrono>
#include <utility>

namespace zorvane {
namespace {

constexpr const char* BusyProperty = "zorvaneBusy";
constexpr const char* IdleDescriptionProperty = "zorvaneIdleDescription";
constexpr const char* NotificationProperty = "zorvaneNotification";
// Long enough for a burst of events to be sent first, short enough to follow at once.
constexpr std::chrono::milliseconds AppearDelay{150};

// The window's accessible state with the busy bit that Qt's own leaves out.
class BusyAwareWindow : public QAccessibleWidget
{
public:
    explicit BusyAwareWindow(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    {}

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = widget()->property(BusyProperty).toBool();
        return state;
    }
};

// The roles that Qt's own interfaces do not give: the busy window and notifications.
QAccessibleInterface* NoticeFactory(const QString& /*className*/, QObject* object)
{
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (object->property(BusyProperty).isValid()) {
        return new BusyAwareWindow(widget);
    }
    if (object->property(NotificationProperty).isValid()) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

void InstallNoticeFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(NoticeFactory);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace

void MakeBusyAware(QWidget& window)
{
    InstallNoticeFactory();
    window.setProperty(BusyProperty, false);
}

void ShowBusyToScreenReaders(QWidget& window, const QList<QWidget*>& controls, bool busy)
{
    window.setProperty(BusyProperty, busy);
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(&window, changed);
    QAccessible::updateAccessibility(&event);
    SendAtSpiStateChange(window, "busy", busy);
    for (QWidget* control : controls) {
        if (busy) {
            control->setProperty(IdleDescriptionProperty, control->accessibleDescription());
            control->setAccessibleDescription(BusyControlDescription);
        } else if (control->accessibleDescription() == BusyControlDescription) {
            // A description set afresh meanwhile is the newer one and stays.
            control->setAccessibleDescription(
                control->property(IdleDescriptionProperty).toString());
        }
    }
}

AnnouncementLine::AnnouncementLine(QWidget* parent)
    : QWidget(parent)
{
    InstallNoticeFactory();
    setProperty(NotificationProperty, true);
    setObjectName(QStringLiteral("announcementLine"));
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_delay.setSingleShot(true);
    m_delay.setInterval(AppearDelay);
    connect(&m_delay, &QTimer::timeout, this, &AnnouncementLine::appear);
}

void AnnouncementLine::announce(const QString& text)
{
    m_pending = text;
    m_delay.start();
}

void AnnouncementLine::appear()
{
    const QString text = std::exchange(m_pending, {});
    hide();
    // Screen readers read a notification's name (and would read a label in it too).
    setAccessibleName(text);
    // Appearing is what screen readers speak of a notification, wherever the focus is.
    show();
}

QString AnnouncementLine::text() const
{
    return accessibleName();
}

} // namespace zorvane
