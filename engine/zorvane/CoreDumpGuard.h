// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane {

// Keeps the process's memory, and with it every password and key it holds, out of core
// dumps and away from other processes of the same user that would attach to it: the
// process becomes non-dumpable and its core size limit 0, as password managers do.
// Called first thing in main(). False when the system refused either step; the
// program still works, and the caller may say so.
[[nodiscard]] bool KeepMemoryOutOfCoreDumps();

} // namespace zorvane
