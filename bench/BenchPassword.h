// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace zorvane::bench {

// `text` in guarded memory, as the front ends hand the engine a typed password. A
// benchmark cannot run without it.
inline GuardedPassword GuardedOrExit(std::string_view text)
{
    auto password = GuardedPassword::Copy(text);
    if (!password) {
        std::fputs("no guarded memory for the password\n", stderr);
        std::exit(1);
    }
    return std::move(*password);
}

} // namespace zorvane::bench
