// SPDX-License-Identifier: MIT
#pragma once

// What every fuzz target shares: a private scratch folder, whole-file reads and
// writes, and checks that stop the run (a crash libFuzzer records) when a property
// the code promises does not hold.

#include <set>
#include <string>
#include <string_view>

namespace zorvane::fuzz {

// Stops the process with `what` on standard error unless `holds`.
void Require(bool holds, std::string_view what);

// A folder of this process's own in $TMPDIR, else on the memory file system (the
// operations flush every file they write), emptied by clear() and removed at exit.
class ScratchFolder
{
public:
    // The one folder of this process.
    static ScratchFolder& Get();

    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] std::string file(std::string_view name) const;
    // Everything in the folder, names only.
    [[nodiscard]] std::set<std::string> names() const;
    void clear() const;

private:
    ScratchFolder();
    std::string m_path;
};

void WriteWholeFile(const std::string& path, std::string_view bytes);
[[nodiscard]] std::string ReadWholeFile(const std::string& path);

} // namespace zorvane::fuzz
