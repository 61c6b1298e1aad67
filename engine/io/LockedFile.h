// SPDX-License-Identifier: MIT
#pragma once

#include "engine/io/FileIdentity.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <chrono>
#include <optional>
#include <string>

namespace zorvane {

// A regular file open for reading under an exclusive advisory lock (flock), which
// every operation of the engine takes on the file it works on, so no two operations,
// in this process or another, ever work on one file at once.
struct LockedFile
{
    PosixFile file;
    // The path with every symbolic link resolved: the file that is replaced.
    std::string resolvedPath;
    // The file as it was once locked.
    FileIdentity identity;
};

// Resolves `path`, opens the file and locks it, waiting up to `wait` for an
// operation that holds it. A file replaced while the lock was awaited is opened
// again, so the lock is always on the file the path names. Refused with "... is in
// use by another operation" when the wait runs out; anything but a regular file is
// refused before it is read.
[[nodiscard]] Result<LockedFile> OpenLocked(const std::string& path,
                                            std::chrono::milliseconds wait);

// Refused unless the path still names the locked file and the file has kept its
// length and modification time, i.e. nothing else wrote to it or replaced it.
[[nodiscard]] Status CheckUnchanged(const LockedFile& locked, const std::string& path);

// A second descriptor on the locked file, open for writing, for a change made in
// place; the lock stays with the first. std::nullopt when the process may not write
// the file itself (its permissions deny it, or it is a running program), though it
// may still be allowed to replace it. Refused as CheckUnchanged refuses.
[[nodiscard]] Result<std::optional<PosixFile>> OpenForWritingInPlace(const LockedFile& locked,
                                                                     const std::string& path);

// The error for a file whose lock another operation holds.
[[nodiscard]] EngineError InUseError(const std::string& path);

} // namespace zorvane
