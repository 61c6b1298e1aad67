// SPDX-License-Identifier: MIT
#include "tests/support/KillAfterRename.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

// The linker's --wrap turns the program's calls of rename into calls of __wrap_rename and
// names the C library's own function __real_rename.
extern "C" {
int __real_rename(const char* from, const char* to);
int __wrap_rename(const char* from, const char* to);
}

namespace {

// 0: not armed.
std::atomic<int> g_exitCode{0};

} // namespace

extern "C" int __wrap_rename(const char* from, const char* to)
{
    const int renamed = __real_rename(from, to);
    if (renamed == 0 && g_exitCode.load() != 0) {
        ::_exit(g_exitCode.load());
    }
    return renamed;
}

namespace zorvane::test {

KillAfterRename::KillAfterRename(int exitCode)
{
    if (exitCode == 0 || g_exitCode.load() != 0) {
        std::abort(); // 0 would mean unarmed; two at once would share one exit
    }
    g_exitCode = exitCode;
}

KillAfterRename::~KillAfterRename()
{
    g_exitCode = 0;
}

} // namespace zorvane::test
