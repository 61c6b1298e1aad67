// SPDX-License-Identifier: MIT
#include "ScreenReaderNotices.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

namespace zorvane {
namespace {

constexpr const char* BusyProperty = "zorvaneBusy";
constexpr const char* IdleDescriptionProperty = "zorvaneIdleDescription";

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

QAccessibleInterface* BusyAwareFactory(const QString& /*className*/, QObject* object)
{
    if (object == nullptr || !object->isWidgetType() || !object->property(BusyProperty).isValid()) {
        return nullptr;
    }
    return new BusyAwareWindow(static_cast<QWidget*>(object));
}

} // namespace

void MakeBusyAware(QWidget& window)
{
    static const bool installed = [] {
        QAccessible::installFactory(BusyAwareFactory);
        return true;
    }();
    static_cast<void>(installed);
    window.setProperty(BusyProperty, false);
}

void ShowBusyToScreenReaders(QWidget& window, const QList<QWidget*>& controls, bool busy)
{
    window.setProperty(BusyProperty, busy);
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(&window, changed);
    QAccessible::updateAccessibility(&event);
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
    : QLabel(parent)
{
    setObjectName(QStringLiteral("announcementLine"));
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleDescription(QStringLiteral("How the last operation ended"));
}

void AnnouncementLine::announce(const QString& text)
{
    // The text is there for screen readers only; the label stays blank on screen.
    // Setting the name tells them that it changed.
    setAccessibleName(text);
    // An alert is what readers speak without the focus being here.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace zorvane
