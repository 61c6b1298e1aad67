// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <sys/stat.h>

namespace zorvane {

// What tells one file apart from another, and one state of it from a later one.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t size = 0;
    struct timespec modified = {};
    nlink_t links = 0;

    [[nodiscard]] static FileIdentity Of(const struct stat& status)
    {
        return {status.st_dev, status.st_ino, static_cast<std::uint64_t>(status.st_size),
                status.st_mtim, status.st_nlink};
    }

    [[nodiscard]] bool isSameFile(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode;
    }

    // Same file, same length, not written since.
    [[nodiscard]] bool isUnchanged(const FileIdentity& other) const
    {
        return isSameFile(other) && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

} // namespace zorvane
