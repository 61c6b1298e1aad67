// SPDX-License-Identifier: MIT
#include "tests/support/TemporaryNameWatch.h"

#include "engine/zorvane/LeftoverSweep.h"

#include <string_view>
#include <utility>

// The linker's --wrap turns the program's calls of linkat into calls of __wrap_linkat
// and names the C library's own function __real_linkat.
extern "C" {
int __real_linkat(int oldFolder, const char* oldPath, int newFolder, const char* newPath,
                  int flags);
int __wrap_linkat(int oldFolder, const char* oldPath, int newFolder, const char* newPath,
                  int flags);
}

namespace {

std::function<void(const std::string&)> g_onName;

std::string_view BareName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// An anonymous new file gets a name by linkat(); a temporary name stands in for the
// destination until the rename.
extern "C" int __wrap_linkat(int oldFolder, const char* oldPath, int newFolder, const char* newPath,
                             int flags)
{
    const int linked = __real_linkat(oldFolder, oldPath, newFolder, newPath, flags);
    if (linked == 0 && g_onName && zorvane::IsTemporaryFileName(BareName(newPath))) {
        g_onName(newPath);
    }
    return linked;
}

namespace zorvane::test {

TemporaryNameWatch::TemporaryNameWatch(std::function<void(const std::string&)> onName)
{
    g_onName = std::move(onName);
}

TemporaryNameWatch::~TemporaryNameWatch()
{
    g_onName = nullptr;
}

} // namespace zorvane::test
