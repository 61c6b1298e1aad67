// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace zorvane {

// Writes a new version of `destination` without ever leaving it missing or half
// written. The bytes go to an anonymous file (O_TMPFILE) in the destination's folder,
// which the kernel frees if the process dies; commit() flushes it, gives it a name
// and renames it over the destination. Where the file system has no anonymous files,
// a named temporary file ".<name>.<random>.zorvane-tmp" is used instead, locked while
// in use, so a later sweep can tell a killed run's leftover from a running one's. Every
// operation that names a temporary file first sweeps the folder of such leftovers.
//
// A destination that is a symbolic link is resolved (with Links::Follow): the file it
// names is replaced and the link stays; a link that leads nowhere is itself replaced. A replaced
// file keeps its permission bits, and its owner and group where the process may set them; a new
// file gets `newFileMode` less the umask. Until it stands under the destination's name the
// new file is private (0600), under its temporary name too; only then does it get its final
// owner and mode, on its open descriptor. A run killed at any moment leaves nothing that
// others may read: at worst the complete new file, private, under either name.
class AtomicReplace
{
public:
    enum class Links
    {
        Follow,  // a symbolic link at the destination is resolved; the link stays
        Replace, // a symbolic link at the destination is itself replaced
    };

    [[nodiscard]] static Result<AtomicReplace>
    Begin(const std::string& destination, mode_t newFileMode = 0666, Links links = Links::Follow);

    AtomicReplace(AtomicReplace&& other) noexcept;
    AtomicReplace& operator=(AtomicReplace&&) = delete;
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;
    ~AtomicReplace();

    // The new file, open for writing; its errors name the destination.
    [[nodiscard]] PosixFile& file() { return m_file; }
    // The file that commit() replaces: the destination with its links resolved.
    [[nodiscard]] const std::string& resolvedDestination() const { return m_resolved; }
    [[nodiscard]] Status commit();

private:
    AtomicReplace(std::string destination, std::string resolved, std::string namedTemporary,
                  PosixFile file, std::optional<struct stat> replaced, mode_t newFileMode);

    [[nodiscard]] Result<std::string> giveName();
    // Links the anonymous file under `name`; false with errno set when that fails.
    [[nodiscard]] bool linkAs(const std::string& name) const;
    // The owner, group and mode the file has once it replaces the destination.
    void takeFinalIdentity() const;

    std::string m_destination;
    std::string m_resolved;
    std::string m_namedTemporary; // empty for an anonymous file, or once renamed
    PosixFile m_file;
    std::optional<struct stat> m_replaced; // the file that was at the destination
    mode_t m_newFileMode = 0600;           // for a new file, the umask applied
};

} // namespace zorvane
