#pragma once

#include "EngineResult.h"
#include "HideHeader.h"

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
// header. The target is replaced atomically; it may be the carrier or the secret.
[[nodiscard]] Status HideSecret(const std::string& secretPath, const std::string& carrierPath,
                                const std::string& targetPath, std::string_view key,
                                const EngineContext& context);

// Deciphers the last 90 bytes of the carrier with `key`. NotFound when there is no
// hidden block or the password is wrong; Damaged for a malformed header; Io when the
// carrier cannot be read.
[[nodiscard]] Result<HideHeader> ReadHideHeader(const std::string& carrierPath,
                                                std::string_view key, const EngineContext& context);

// Where unhiding writes the secret: the carrier's folder, "/", "!", the stored name.
[[nodiscard]] std::string UnhiddenFilePath(const std::string& carrierPath,
                                           std::string_view secretName);

// Deciphers the hidden secret into UnhiddenFilePath(...), replacing a file of that
// name atomically, and returns that path. Refuses to replace the carrier itself.
[[nodiscard]] Result<std::string> ExtractSecretFile(const std::string& carrierPath,
                                                    std::string_view key, const HideHeader& header,
                                                    const EngineContext& context);

// Re-enciphers the hidden secret and header from `oldKey` to `newKey`; the carrier
// is replaced atomically and keeps its length.
[[nodiscard]] Status RekeyHiddenBlock(const std::string& carrierPath, std::string_view oldKey,
                                      std::string_view newKey, std::uint64_t secretSize,
                                      const EngineContext& context);

// Strips the hidden block, leaving exactly the carrier's bytes from before hiding;
// the carrier is replaced atomically.
[[nodiscard]] Status CleanCarrier(const std::string& carrierPath, std::uint64_t secretSize,
                                  const EngineContext& context);

} // namespace zorvane
