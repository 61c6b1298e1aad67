// SPDX-License-Identifier: MIT
#pragma once

#include "engine/GuardedPassword.h"
#include "engine/PasswordRules.h"

#include <QString>
#include <optional>

namespace zorvane {

class FlowServices;

// The input boxes mask what is typed; the password leaves these functions only in
// guarded memory, and the engine makes the key from it.

// Asks for the password of an existing hidden block, of any length. Returns it,
// or nothing after the line "--have not input password" when the answer is
// empty or Cancel.
[[nodiscard]] std::optional<GuardedPassword> AskPassword(FlowServices& host, const QString& title);

// Asks for a password that is being set: 5 to 12 characters (13 to 256 under the sealed
// rule), and typed a second time, since a masked typo would lock the user out of the
// hidden file. Returns it, or nothing after the refusal's report lines and message
// box.
[[nodiscard]] std::optional<GuardedPassword>
AskNewPassword(FlowServices& host, const QString& title, const QString& retypeTitle,
               NewPasswordRule rule = NewPasswordRule::Ordinary);

} // namespace zorvane
