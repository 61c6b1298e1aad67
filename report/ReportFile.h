// SPDX-License-Identifier: MIT
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace zorvane {

// The Messages Report file: plain text, one report line per CR LF ended line,
// only ever appended to. It is opened and closed for every line so that it is
// never held open while the program runs.
class ReportFile
{
public:
    static constexpr std::string_view FileName = "msg.rep";

    explicit ReportFile(std::string path)
        : m_path(std::move(path))
    {}

    [[nodiscard]] const std::string& path() const { return m_path; }

    // Appends `line` and CR LF, creating the file when absent. The error is the
    // system's reason, e.g. "Permission denied".
    [[nodiscard]] std::expected<void, std::string> appendLine(std::string_view line) const;

    // Deletes the report file at `path`; a missing file is no error.
    [[nodiscard]] static std::expected<void, std::string> erase(const std::string& path);

private:
    std::string m_path;
};

} // namespace zorvane
