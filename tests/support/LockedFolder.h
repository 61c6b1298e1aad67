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
    [[nodiscard]] bool locked() const { return locked_; }

private:
    std::string folder_;
    bool immutable_ = false;
    bool locked_ = false;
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

    [[nodiscard]] bool locked() const { return locked_; }

private:
    std::string path_;
    unsigned mode_ = 0600;
    bool immutable_ = false;
    bool locked_ = false;
};

} // namespace zorvane::test
