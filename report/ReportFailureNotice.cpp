// SPDX-License-Identifier: MIT
#include "ReportFailureNotice.h"

namespace zorvane {

std::optional<std::string> ReportFailureNotice::noticeFor(const std::string& path,
                                                          const std::string& reason)
{
    if (told_) {
        return std::nullopt;
    }
    told_ = true;
    return "--cannot save the Messages Report to " + path + ": " + reason;
}

} // namespace zorvane
