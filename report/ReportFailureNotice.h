// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace zorvane {

// A report file that cannot be written must neither stop the program nor pass
// unnoticed, yet a notice on every line would drown the report. This tells the
// user once per run and stays quiet afterwards; writing is still tried each time.
class ReportFailureNotice
{
public:
    // The report line to show for this failure, or nothing when already told.
    [[nodiscard]] std::optional<std::string> noticeFor(const std::string& path,
                                                       const std::string& reason);

private:
    bool m_told = false;
};

} // namespace zorvane
