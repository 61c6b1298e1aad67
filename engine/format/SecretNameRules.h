// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace zorvane {

// What keeps `name` from being stored in a header and later written as a file name in
// the carrier's folder, or an empty view when nothing does. Refused: empty, "." and
// "..", "*" (the header's separator), "/" and "\" (folders), control characters.
[[nodiscard]] std::string_view SecretNameProblem(std::string_view name);

} // namespace zorvane
