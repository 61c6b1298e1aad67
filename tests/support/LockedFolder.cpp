// SPDX-License-Identifier: MIT
#include "LockedFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::testsupport {
namespace {

bool AcceptsNewFiles(const std::string& folder)
{
    const std::string probe = folder + "/.lock-probe";
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    ::unlink(probe.c_str());
    return true;
}

// Sets or clears the immutable flag; false where the file system or the caller's
// rights do not allow it.
bool SetImmutable(const std::string& folder, bool immutable)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

} // namespace

LockedFolder::LockedFolder(std::string folder)
    : folder_(std::move(folder))
{
    ::chmod(folder_.c_str(), 0500);
    if (AcceptsNewFiles(folder_)) {
        immutable_ = SetImmutable(folder_, true);
    }
    locked_ = !AcceptsNewFiles(folder_);
}

LockedFolder::~LockedFolder()
{
    if (immutable_) {
        SetImmutable(folder_, false);
    }
    ::chmod(folder_.c_str(), 0700);
}

} // namespace zorvane::testsupport
