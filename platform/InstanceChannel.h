// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

namespace zorvane {

// How a second start hands its files to the copy that runs already: a local socket
// in the per-user application folder (mode 0700, so only the user reaches it). The
// running copy listens; a second start sends the absolute paths and ends.
class InstanceChannel
{
public:
    static constexpr const char* SocketName = "zorvane.socket";

    InstanceChannel();
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Listens in `appFolder` (with a trailing "/"); `receive` gets each set of files
    // sent. Only the copy that holds the single-instance
    // lock calls this, so a socket left by a crashed copy is removed first. False when it cannot
    // listen.
    bool listen(const QString& appFolder, std::function<void(const QStringList&)> receive);

    // Sends `paths` to the copy listening in `appFolder`; false when none took them
    // (an older copy that does not listen, say). Blocks for at most a few seconds.
    [[nodiscard]] static bool send(const QString& appFolder, const QStringList& paths);
    // A second start's hand-over: sends its files. True when files were taken and the
    // second start has nothing more to say; a start without files sends nothing and
    // only tells the user that the program runs.
    [[nodiscard]] static bool handOver(const QString& appFolder, const QStringList& paths);

private:
    std::unique_ptr<QLocalServer> m_server;
    std::function<void(const QStringList&)> m_receive;
};

} // namespace zorvane
