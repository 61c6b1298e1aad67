// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"

namespace zorvane {

// Starts libsodium once per process (its random source among others); safe to call
// from any thread, as often as wanted.
[[nodiscard]] Status RequireSodium();

} // namespace zorvane
