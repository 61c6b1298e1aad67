// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"

#include <optional>
#include <string>

namespace zorvane {

// The password of the ordinary block that ends the file at `path`, as anyone holding
// the file reads it: the header's known marker gives the key, and the key the password
// (docs/format.md, "Security of the ordinary format"). A new sealed password for such a
// carrier must stay clear of it (PasswordContext::readablePassword). Nothing when the
// file ends in no ordinary block or cannot be read. Of passwords that open the block
// alike, the shortest.
[[nodiscard]] std::optional<GuardedPassword> ReadOrdinaryPassword(const std::string& path);

} // namespace zorvane
