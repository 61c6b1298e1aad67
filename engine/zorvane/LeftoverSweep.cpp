// SPDX-License-Identifier: MIT
#include "engine/zorvane/LeftoverSweep.h"

#include "engine/zorvane/PosixFile.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane {

namespace {

// An earlier version still running may be writing a work file; one untouched this
// long belongs to no running operation.
constexpr auto OldWorkFileAge = std::chrono::minutes(15);

bool IsLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct DirectoryCloser
{
    void operator()(DIR* directory) const { ::closedir(directory); }
};

bool IsOldEnough(const struct stat& status)
{
    const auto now = std::chrono::system_clock::now();
    const auto modified = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
    return now - modified >= OldWorkFileAge;
}

// Removes `name` if it is our own regular file that no one holds locked, and, for
// `oldOnly`, one not written for a while.
void RemoveIfAbandoned(int folder, const char* name, bool oldOnly)
{
    const int descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    PosixFile file(descriptor, name);
    struct stat opened
    {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid() || (oldOnly && !IsOldEnough(opened))) {
        return;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        return; // a running operation holds it
    }
    struct stat named
    {};
    // Remove only the very file that was found unlocked, not one renamed into its place.
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        ::unlinkat(folder, name, 0);
    }
}

void Sweep(const std::string& folder, bool withOldWorkFiles)
{
    const std::string openable = folder.empty() ? "." : folder;
    std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(openable.c_str()));
    if (!directory) {
        return;
    }
    const int folderDescriptor = ::dirfd(directory.get());
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (IsTemporaryFileName(name)) {
            RemoveIfAbandoned(folderDescriptor, entry->d_name, false);
        } else if (withOldWorkFiles && IsOldWorkFileName(name)) {
            RemoveIfAbandoned(folderDescriptor, entry->d_name, true);
        }
    }
}

} // namespace

bool IsTemporaryFileName(std::string_view name)
{
    return name.size() > 1 + TemporaryFileSuffix.size() && name.starts_with('.') &&
           name.ends_with(TemporaryFileSuffix);
}

bool IsOldWorkFileName(std::string_view name)
{
    // "<letter><short name><letter> <10..99>.TMP" with one of the short names that
    // earlier versions used, so that no file of the user's is taken for one.
    static constexpr std::array<std::string_view, 11> ShortNames{
        "m3", "m3x", "u3", "h3", "h3x", "m4", "m4x", "u4", "c4", "h4", "h4x"};
    constexpr std::string_view Ending = ".TMP";
    if (!name.ends_with(Ending) || name.size() < 4 + 3 + Ending.size()) {
        return false;
    }
    const std::string_view stem = name.substr(0, name.size() - Ending.size());
    const std::string_view number = stem.substr(stem.size() - 2);
    const std::string_view word = stem.substr(0, stem.size() - 3);
    if (stem[stem.size() - 3] != ' ' || !IsDigit(number[0]) || number[0] == '0' ||
        !IsDigit(number[1]) || word.size() < 4 || !IsLowerLetter(word.front()) ||
        !IsLowerLetter(word.back())) {
        return false;
    }
    const std::string_view shortName = word.substr(1, word.size() - 2);
    return std::ranges::find(ShortNames, shortName) != ShortNames.end();
}

void SweepTemporaryFiles(const std::string& folder)
{
    Sweep(folder, false);
}

void SweepTemporaryFilesBeside(const std::string& path)
{
    const auto slash = path.rfind('/');
    Sweep(slash == std::string::npos ? std::string() : path.substr(0, slash + 1), false);
}

void SweepWorkFolder(const std::string& workFolder)
{
    Sweep(workFolder, true);
}

} // namespace zorvane
