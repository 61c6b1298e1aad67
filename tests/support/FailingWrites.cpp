// SPDX-License-Identifier: MIT
#include "tests/support/FailingWrites.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// The linker's --wrap turns the program's calls of `name` into calls of __wrap_name and
// names the C library's own function __real_name.
extern "C" {
ssize_t __real_write(int descriptor, const void* data, size_t size);
ssize_t __real_pwrite(int descriptor, const void* data, size_t size, off_t offset);
ssize_t __real_copy_file_range(int input, off_t* inputOffset, int output, off_t* outputOffset,
                               size_t size, unsigned int flags);
ssize_t __wrap_write(int descriptor, const void* data, size_t size);
ssize_t __wrap_pwrite(int descriptor, const void* data, size_t size, off_t offset);
ssize_t __wrap_copy_file_range(int input, off_t* inputOffset, int output, off_t* outputOffset,
                               size_t size, unsigned int flags);
}

namespace {

// Writes from any thread draw on one room, as they would on one device.
std::atomic<bool> g_armed{false};
std::atomic<std::uint64_t> g_room{0};

// Claims up to `wanted` bytes of the room left; what a write does not use goes back.
std::size_t Claim(std::size_t wanted)
{
    std::uint64_t left = g_room.load();
    std::uint64_t claimed = 0;
    do {
        claimed = std::min<std::uint64_t>(left, wanted);
    } while (!g_room.compare_exchange_weak(left, left - claimed));
    return static_cast<std::size_t>(claimed);
}

void GiveBack(std::size_t unused)
{
    g_room += unused;
}

// Runs `write(allowed)` on at most the room left of `wanted` bytes: fails with ENOSPC
// once none is left, and puts fewer bytes, as a full device does, when little is.
template<typename Write>
ssize_t WithinRoom(std::size_t wanted, Write write)
{
    if (!g_armed.load() || wanted == 0) {
        return write(wanted);
    }
    const std::size_t allowed = Claim(wanted);
    if (allowed == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t put = write(allowed);
    GiveBack(put < 0 ? allowed : allowed - static_cast<std::size_t>(put));
    return put;
}

// Bytes a file already has are overwritten in place, with no new room; a hole that
// writes out of order left before the file's end takes room as it is filled.
bool WithinFile(int descriptor, std::size_t size, off_t offset)
{
    struct stat status
    {};
    if (::fstat(descriptor, &status) != 0 ||
        static_cast<std::uint64_t>(offset) + size > static_cast<std::uint64_t>(status.st_size)) {
        return false;
    }
    const off_t hole = ::lseek(descriptor, offset, SEEK_HOLE);
    return hole < 0 ||
           static_cast<std::uint64_t>(hole) >= static_cast<std::uint64_t>(offset) + size;
}

} // namespace

extern "C" ssize_t __wrap_write(int descriptor, const void* data, size_t size)
{
    return WithinRoom(size,
                      [&](std::size_t allowed) { return __real_write(descriptor, data, allowed); });
}

extern "C" ssize_t __wrap_pwrite(int descriptor, const void* data, size_t size, off_t offset)
{
    if (g_armed.load() && WithinFile(descriptor, size, offset)) {
        return __real_pwrite(descriptor, data, size, offset);
    }
    return WithinRoom(size, [&](std::size_t allowed) {
        return __real_pwrite(descriptor, data, allowed, offset);
    });
}

extern "C" ssize_t __wrap_copy_file_range(int input, off_t* inputOffset, int output,
                                          off_t* outputOffset, size_t size, unsigned int flags)
{
    return WithinRoom(size, [&](std::size_t allowed) {
        return __real_copy_file_range(input, inputOffset, output, outputOffset, allowed, flags);
    });
}

namespace zorvane::test {

FailWritesAfter::FailWritesAfter(std::uint64_t bytes)
{
    if (g_armed.load()) {
        std::abort(); // two at once would share, and end, one room
    }
    g_room = bytes;
    g_armed = true;
}

FailWritesAfter::~FailWritesAfter()
{
    g_armed = false;
}

} // namespace zorvane::test
