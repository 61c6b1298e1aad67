// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/PasswordRules.h"

#include <QString>
#include <optional>

namespace zorvane {

class FlowServices;

// The input boxes mask what is typed and hand the password over in guarded memory, where
// every check runs on it; it leaves these functions only there, and the engine makes
// the key from it.

// `fileName` is the file the password is for; the boxes name it to screen readers (their
// visible texts stay as they are).

// Asks for the password of an existing hidden block, of any length. Returns it,
// or nothing after the line "--have not input password" when the answer is
// empty or Cancel.
[[nodiscard]] std::optional<GuardedPassword> AskPassword(FlowServices& host, const QString& title,
                                                         const QString& fileName = {});

// Asks for a password that is being set: 5 to 12 characters (13 to 256 under the sealed
// rule, and not easy to guess for one who knows `context`), and typed a second time,
// since a masked typo would lock the user out of the hidden file. Returns it, or nothing
// after the refusal's report lines and message box. The sealed rule's box holds a
// refused password back itself, so the user can mend it there.
[[nodiscard]] std::optional<GuardedPassword>
AskNewPassword(FlowServices& host, const QString& title, const QString& retypeTitle,
               NewPasswordRule rule = NewPasswordRule::Ordinary, const QString& fileName = {},
               const PasswordContext& context = {});

} // namespace zorvane
