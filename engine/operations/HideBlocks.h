// SPDX-License-Identifier: MIT
#pragma once

// The two hides once their inputs passed their checks: the password is not empty and
// the format accepted the secret's name. Each writes the target (HidingTarget.h).

#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/SecretInput.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

[[nodiscard]] Status WriteOrdinaryTarget(SecretInput& secret, std::string_view secretName,
                                         const std::string& carrierPath,
                                         const std::string& targetPath,
                                         const GuardedPassword& password,
                                         const EngineContext& context);
[[nodiscard]] Status WriteSealedTarget(SecretInput& secret, std::string_view secretName,
                                       const std::string& carrierPath,
                                       const std::string& targetPath,
                                       const GuardedPassword& password,
                                       const EngineContext& context);

// Refused, naming `shownPath`, when the name cannot be stored in the ordinary block
// together with the digits of `secretSize`.
[[nodiscard]] Status CheckOrdinaryName(std::string_view secretName, std::uint64_t secretSize,
                                       const std::string& shownPath);
// Refused, naming `shownPath`, when the name cannot be sealed.
[[nodiscard]] Status CheckSealedName(std::string_view secretName, const std::string& shownPath);

} // namespace zorvane
