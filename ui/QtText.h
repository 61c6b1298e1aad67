// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string_view>

namespace zorvane {

// The program's UTF-8 constants as Qt text.
[[nodiscard]] inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace zorvane
