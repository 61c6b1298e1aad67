// SPDX-License-Identifier: MIT
#include "LockedFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::test {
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

bool AcceptsWrites(const std::string& file)
{
    const int descriptor = ::open(file.c_str(), O_WRONLY);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

// Sets or clears the immutable flag of a folder or file; false where the file system
// or the caller's rights do not allow it.
bool SetImmutable(const std::string& path, bool immutable)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY);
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
    : m_folder(std::move(folder))
{
    ::chmod(m_folder.c_str(), 0500);
    if (AcceptsNewFiles(m_folder)) {
        m_immutable = SetImmutable(m_folder, true);
    }
    m_locked = !AcceptsNewFiles(m_folder);
}

LockedFolder::~LockedFolder()
{
    if (m_immutable) {
        SetImmutable(m_folder, false);
    }
    ::chmod(m_folder.c_str(), 0700);
}

UnwritableFile::UnwritableFile(std::string path)
    : m_path(std::move(path))
{
    struct stat status
    {};
    if (::stat(m_path.c_str(), &status) == 0) {
        m_mode = status.st_mode & 07777;
    }
    ::chmod(m_path.c_str(), 0400);
    if (AcceptsWrites(m_path)) {
        m_immutable = SetImmutable(m_path, true);
    }
    m_locked = !AcceptsWrites(m_path);
}

UnwritableFile::~UnwritableFile()
{
    if (m_immutable) {
        SetImmutable(m_path, false);
    }
    ::chmod(m_path.c_str(), static_cast<mode_t>(m_mode));
}

} // namespace zorvane::test
