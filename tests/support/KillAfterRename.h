// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane::test {

// Makes this process end, as a kill would, right after its next rename() that succeeds:
// _exit(`exitCode`) runs before the caller sees the rename's result, so nothing that
// follows a rename (a mode change, a flush) happens. Meant for a forked child whose
// parent then looks at the files. Only one may live at a time.
//
// Works in a test program linked with zorvane_kill_after_rename, whose linker options
// route the engine's calls of rename() through KillAfterRename.cpp.
class KillAfterRename
{
public:
    explicit KillAfterRename(int exitCode);
    ~KillAfterRename();
    KillAfterRename(const KillAfterRename&) = delete;
    KillAfterRename& operator=(const KillAfterRename&) = delete;
};

} // namespace zorvane::test
