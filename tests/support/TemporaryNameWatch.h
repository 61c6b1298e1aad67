// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

namespace zorvane::test {

// Lets a test see each replacement the moment its new file stands under a temporary
// name, before the rename over the destination: while an object lives, `onName` is
// called with that name, and may end the process there as a kill would. Only one may
// live at a time.
//
// Works in a test program linked with zorvane_engine_seams, whose linker options route
// the engine's calls of linkat() through TemporaryNameWatch.cpp.
class TemporaryNameWatch
{
public:
    explicit TemporaryNameWatch(std::function<void(const std::string& temporaryPath)> onName);
    ~TemporaryNameWatch();
    TemporaryNameWatch(const TemporaryNameWatch&) = delete;
    TemporaryNameWatch& operator=(const TemporaryNameWatch&) = delete;
};

} // namespace zorvane::test
