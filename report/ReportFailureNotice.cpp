// SPDX-License-Identifier: MIT
#include "ReportFailureNotice.h"

namespace zorvane {

std::optional<std::string> ReportFailureNotice::noticeFor(const std::string& path,
                                                          const std::string& reason)
{
    if (m_told) {
        return std::nullopt;
    }
    m_told = true;
    return "--cannot save the Messages Report to " + path + ": " + reason;
}

} // namespace zorvane
