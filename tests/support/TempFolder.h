// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvane::test {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    [[nodiscard]] const std::string& path() const { return m_path; }
    // Full path of `name` inside the folder.
    [[nodiscard]] std::string file(std::string_view name) const;
    // Writes `bytes` to `name` and returns the full path.
    std::string write(std::string_view name, std::string_view bytes) const;
    std::string makeFolder(std::string_view name) const;
    // Names in the folder (not recursive), sorted.
    [[nodiscard]] std::vector<std::string> names() const;

private:
    std::string m_path;
};

[[nodiscard]] std::string ReadWholeFile(const std::string& path);

} // namespace zorvane::test
