// SPDX-License-Identifier: MIT
#pragma once

#include "EngineResult.h"
#include "HideHeader.h"
#include "OperationInputs.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

// Smallest files the front ends accept.
inline constexpr std::uint64_t MinSecretSize = 13;
inline constexpr std::uint64_t MinCarrierSize = 100;

// Checks, before any work, that `secretPath` is a readable file whose name can be
// stored in the header. Returns the secret's size.
[[nodiscard]] Result<std::uint64_t> CheckSecretForHiding(const std::string& secretPath);

// Writes `targetPath` = carrier bytes + secret enciphered with `key` + enciphered
// header, straight into the new target, which replaces the old one atomically; it may
// be the carrier or the secret. Carrier and an existing target are locked meanwhile.
[[nodiscard]] Status HideSecret(const std::string& secretPath, const std::string& carrierPath,
                                const std::string& targetPath, std::string_view key,
                                const EngineContext& context);

// Checks, before any work, that `secretPath` is a readable file whose name can be
// sealed. Returns the secret's size.
[[nodiscard]] Result<std::uint64_t> CheckSecretForSealing(const std::string& secretPath);

// Like HideSecret, but the hidden block is sealed: the secret, its name and its size
// are encrypted under a key that Argon2id derives from the password whose scramble is
// `key`, at context.sealingLimits (SealedBlock.h, SealedEnvelope.h).
[[nodiscard]] Status HideSealedSecret(const std::string& secretPath, const std::string& carrierPath,
                                      const std::string& targetPath, std::string_view key,
                                      const EngineContext& context);

// The same two hides for a secret that is already open and measured, stored under
// `secretName`: a secret without a name of its own, such as one read from standard
// input into an anonymous file. Exactly `secret.size` bytes from its start are hidden.
[[nodiscard]] Status HideOpenSecret(SecretInput& secret, std::string_view secretName,
                                    const std::string& carrierPath, const std::string& targetPath,
                                    std::string_view key, const EngineContext& context);
[[nodiscard]] Status HideOpenSealedSecret(SecretInput& secret, std::string_view secretName,
                                          const std::string& carrierPath,
                                          const std::string& targetPath, std::string_view key,
                                          const EngineContext& context);

// Deciphers the last 90 bytes of the carrier with `key`. NotFound when there is no
// hidden block or the password is wrong; Damaged for a malformed header; Io when the
// carrier cannot be read. The carrier is not kept open: an operation that follows
// opens it with HiddenCarrier::Open, which reads the header again under its lock.
[[nodiscard]] Result<HideHeader> ReadHideHeader(const std::string& carrierPath,
                                                std::string_view key, const EngineContext& context);

// Where unhiding writes the secret: the carrier's folder, "/", "!", the stored name.
[[nodiscard]] std::string UnhiddenFilePath(const std::string& carrierPath,
                                           std::string_view secretName);

// One-call forms of HiddenCarrier's operations, for callers that ask nothing between
// the header check and the work. Each opens and locks the carrier, and refuses a
// carrier whose header no longer says what `header` or `secretSize` says.
[[nodiscard]] Result<std::string> ExtractSecretFile(const std::string& carrierPath,
                                                    std::string_view key, const HideHeader& header,
                                                    const EngineContext& context);
[[nodiscard]] Status RekeyHiddenBlock(const std::string& carrierPath, std::string_view oldKey,
                                      std::string_view newKey, std::uint64_t secretSize,
                                      const EngineContext& context);
[[nodiscard]] Status CleanCarrier(const std::string& carrierPath, std::string_view key,
                                  std::uint64_t secretSize, const EngineContext& context);

} // namespace zorvane
