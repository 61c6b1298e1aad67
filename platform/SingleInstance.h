// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace zorvane {

// Keeps a second copy of the program from running for the same user: a lock file
// in the application folder, held for the life of this object. A lock left by a
// copy that crashed is taken over.
class SingleInstance
{
public:
    static constexpr const char* LockFileName = "zorvane.lock";

    // `appFolder` ends in "/".
    explicit SingleInstance(const QString& appFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only when another running copy holds the lock. When the lock cannot be
    // taken for another reason (no folder, no room) the program runs unguarded
    // rather than refusing to start.
    [[nodiscard]] bool tryAcquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace zorvane
