// SPDX-License-Identifier: MIT
#include "AtSpiStateChange.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace zorvane {
namespace {

// The name Qt's bridge gives its connection to the accessibility bus, and the paths
// it serves its objects under.
const QString BridgeConnection = QStringLiteral("a11y");
const QString ObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// An AT-SPI object reference: the bus name that serves it and its path, "(so)".
struct ObjectReference
{
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace zorvane

Q_DECLARE_METATYPE(zorvane::ObjectReference)

namespace zorvane {

void SendAtSpiStateChange(QObject& object, const char* state, bool value)
{
    QDBusConnection bus(BridgeConnection);
    if (!bus.isConnected()) {
        return;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&object);
    if (accessible == nullptr) {
        return;
    }
    static const QMetaType registered = qDBusRegisterMetaType<ObjectReference>();
    static_cast<void>(registered);
    const QString path = ObjectPathPrefix + QString::number(QAccessible::uniqueId(accessible));
    const ObjectReference source{bus.baseService(), QDBusObjectPath(path)};
    const ObjectReference application{bus.baseService(), QDBusObjectPath(RootPath)};
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    signal << QString::fromLatin1(state) << static_cast<int>(value) << 0
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(source)))
           << QVariant::fromValue(application);
    static_cast<void>(bus.send(signal));
}

} // namespace zorvane
