// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace zorvane::test {

// Makes a folder refuse new files and removals for as long as the object lives,
// for root too: by the folder's mode, and where that does not stop the caller
// (root ignores it), by the file system's immutable flag.
class LockedFolder
{
public:
    explicit LockedFolder(std::string folder);
    ~LockedFolder();
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // False where neither way works here (e.g. a file system without the flag);
    // the test then has nothing to show and should skip.
    [[nodiscard]] bool locked() const { return m_locked; }

private:
    std::string m_folder;
    bool m_immutable = false;
    bool m_locked = false;
};

// Makes a file refuse writes for as long as the object lives, for root too: by its
// mode, and where that does not stop the caller, by the immutable flag. Reading stays
// possible.
class UnwritableFile
{
public:
    explicit UnwritableFile(std::string path);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    [[nodiscard]] bool locked() const { return m_locked; }

private:
    std::string m_path;
    unsigned m_mode = 0600;
    bool m_immutable = false;
    bool m_locked = false;
};

} // namespace zorvane::test
