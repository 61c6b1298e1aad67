// SPDX-License-Identifier: MIT
#pragma once

#include "FlowState.h"
#include "engine/PasswordRules.h"

#include <QString>
#include <optional>
#include <string>

namespace zorvane {

class FlowServices;

// The input boxes mask what is typed; only the key (the scramble of the password's
// UTF-8 bytes) leaves these functions, never the typed text.

// Asks for the password of an existing hidden block, of any length. Returns its
// key, or nothing after the line "--have not input password" when the answer is
// empty or Cancel.
[[nodiscard]] std::optional<std::string> AskPassword(FlowServices& host, const QString& title);

// Asks for a password that is being set: 5 to 12 characters (5 to 256 under the sealed
// rule), and typed a second time, since a masked typo would lock the user out of the
// hidden file. Returns its key, or nothing after the refusal's report lines and message
// box.
[[nodiscard]] std::optional<std::string>
AskNewPassword(FlowServices& host, const QString& title, const QString& retypeTitle,
               NewPasswordRule rule = NewPasswordRule::Ordinary);

// Wipes the window's scrambled password when the flow that asked for it ends, so that
// nothing keeps it between flows; the next flow asks again. Made after the busy check,
// which returns while another flow still needs it.
class ScrambledPasswordScope
{
public:
    explicit ScrambledPasswordScope(FlowState& state)
        : state_(state)
    {}
    ScrambledPasswordScope(const ScrambledPasswordScope&) = delete;
    ScrambledPasswordScope& operator=(const ScrambledPasswordScope&) = delete;
    ~ScrambledPasswordScope() { state_.setScrambledPassword({}); }

private:
    FlowState& state_;
};

} // namespace zorvane
