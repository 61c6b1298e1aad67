// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/SecretInput.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

// Smallest files the front ends accept.
inline constexpr std::uint64_t MinSecretSize = 13;
inline constexpr std::uint64_t MinCarrierSize = 100;

// Writes `targetPath` = carrier bytes + secret enciphered with the password's scramble
// + enciphered header, straight into the new target, which replaces the old one
// atomically; it may be the carrier or the secret. Carrier and an existing target are
// locked meanwhile. The scramble is made and kept in guarded memory.
[[nodiscard]] Status HideSecret(const std::string& secretPath, const std::string& carrierPath,
                                const std::string& targetPath, const GuardedPassword& password,
                                const EngineContext& context);

// Like HideSecret, but the hidden block is sealed (version 3): the secret, its name and
// its size are encrypted under a random file key, kept in a record that a key Argon2id
// derives from `password` encrypts, at the limits the version fixes.
[[nodiscard]] Status HideSealedSecret(const std::string& secretPath, const std::string& carrierPath,
                                      const std::string& targetPath,
                                      const GuardedPassword& password,
                                      const EngineContext& context);

// The same two hides for a secret that is already open and measured, stored under
// `secretName`: a secret without a name of its own, such as one read from standard
// input into an anonymous file. Exactly `secret.size` bytes from its start are hidden.
[[nodiscard]] Status HideOpenSecret(SecretInput& secret, std::string_view secretName,
                                    const std::string& carrierPath, const std::string& targetPath,
                                    const GuardedPassword& password, const EngineContext& context);
[[nodiscard]] Status HideOpenSealedSecret(SecretInput& secret, std::string_view secretName,
                                          const std::string& carrierPath,
                                          const std::string& targetPath,
                                          const GuardedPassword& password,
                                          const EngineContext& context);

} // namespace zorvane
