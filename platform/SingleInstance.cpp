// SPDX-License-Identifier: MIT
#include "SingleInstance.h"

#include <QLockFile>

namespace zorvane {

SingleInstance::SingleInstance(const QString& appFolder)
    : m_lock(std::make_unique<QLockFile>(appFolder + QLatin1String(LockFileName)))
{
    // Never judge a lock by its age: a copy that has run for hours still runs.
    // A lock whose process is gone is recognised as stale all the same.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (m_lock->tryLock(0)) {
        return true;
    }
    return m_lock->error() != QLockFile::LockFailedError;
}

} // namespace zorvane
