// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"

#include <optional>

class QLineEdit;

namespace zorvane {

// The text of a password field in guarded memory, and the field emptied: the toolkit's
// own copies are let go of and the last one wiped, so that every check runs on the
// guarded form. Nothing when guarded memory could not be had.
[[nodiscard]] std::optional<GuardedPassword> TakePassword(QLineEdit& field);

} // namespace zorvane
