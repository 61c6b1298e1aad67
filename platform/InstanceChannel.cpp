// SPDX-License-Identifier: MIT
#include "InstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>
#include <memory>

namespace zorvane {
namespace {

// Paths cannot hold a NUL, so it ends each one.
constexpr char PathEnd = '\0';
// Far above any list of files a file manager hands over; a sender that goes on is cut off.
constexpr qint64 MostMessageBytes = 1 << 20;
constexpr int SendWaitMilliseconds = 3000;

QString SocketPath(const QString& appFolder)
{
    return appFolder + QLatin1String(InstanceChannel::SocketName);
}

QStringList ParsePaths(const QByteArray& message)
{
    QStringList paths;
    for (const QByteArray& part : message.split(PathEnd)) {
        if (!part.isEmpty()) {
            paths.append(QString::fromUtf8(part));
        }
    }
    return paths;
}

} // namespace

InstanceChannel::InstanceChannel() = default;

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen(const QString& appFolder,
                             std::function<void(const QStringList&)> receive)
{
    m_receive = std::move(receive);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(SocketPath(appFolder));
    if (!m_server->listen(SocketPath(appFolder))) {
        m_server.reset();
        return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
                *received += socket->readAll();
                if (received->size() > MostMessageBytes) {
                    received->clear();
                    socket->setProperty("cutOff", true);
                    socket->abort();
                }
            });
            // The sender closes its end once everything is written.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, received] {
                *received += socket->readAll();
                socket->deleteLater();
                if (m_receive && !socket->property("cutOff").toBool()) {
                    m_receive(ParsePaths(*received));
                }
            });
        }
    });
    return true;
}

bool InstanceChannel::handOver(const QString& appFolder, const QStringList& paths)
{
    // A start without files has nothing to hand over: the running copy is left alone.
    return !paths.isEmpty() && send(appFolder, paths);
}

bool InstanceChannel::send(const QString& appFolder, const QStringList& paths)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath(appFolder));
    if (!socket.waitForConnected(SendWaitMilliseconds)) {
        return false;
    }
    QByteArray message;
    for (const QString& path : paths) {
        message += path.toUtf8() + PathEnd;
    }
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(SendWaitMilliseconds)) {
            return false;
        }
    }
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(SendWaitMilliseconds);
}

} // namespace zorvane
