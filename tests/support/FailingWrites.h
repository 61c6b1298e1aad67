// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace zorvane::test {

// Makes this process's files act as a device that runs out of room. While an object
// lives, write(), copy_file_range() and pwrite() past a file's end put `bytes` more
// bytes in all, the last of them by a short write, and then fail with ENOSPC; a
// pwrite() over bytes a file has already takes no room and goes through. Only one may
// live at a time.
//
// Works in a test program linked with zorvane_failing_writes, whose linker options
// route the engine's calls of those functions through FailingWrites.cpp.
class FailWritesAfter
{
public:
    explicit FailWritesAfter(std::uint64_t bytes);
    ~FailWritesAfter();
    FailWritesAfter(const FailWritesAfter&) = delete;
    FailWritesAfter& operator=(const FailWritesAfter&) = delete;
};

} // namespace zorvane::test
