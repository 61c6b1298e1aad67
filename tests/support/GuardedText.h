// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"

#include <string_view>

namespace zorvane::test {

// `text` copied into guarded memory, as a front end holds what the user typed. Throws
// when no such memory is to be had, which fails the test that asked for it.
[[nodiscard]] GuardedPassword Guarded(std::string_view text);

} // namespace zorvane::test
