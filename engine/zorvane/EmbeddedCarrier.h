// SPDX-License-Identifier: MIT
#pragma once

// Secrets embedded in a carrier's samples instead of appended to it: the carrier keeps
// its size and structure, and a parser sees nothing (docs/format.md, "Embedded
// secrets"). BMP, PNG, JPEG and WAV carriers; the secret is sealed under a password of
// the sealed rule, and found again with that password alone.

#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/HiddenSecretInfo.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/PosixFile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zorvane {

// Bits carried per sample (or non-zero AC coefficient of a JPEG) by default: few, so
// that the changes stay below what the published attacks detect.
inline constexpr double DefaultEmbeddingPayload = 1.0 / 7;
// Payloads a hide may ask for; above the default the changes are easier to detect.
inline constexpr double LowestEmbeddingPayload = 0.1;
inline constexpr double HighestEmbeddingPayload = 0.5;

// Bytes of secret and name together that the carrier takes at `payload` bits per
// sample. Refused for a carrier that cannot carry an embedded secret, saying why.
[[nodiscard]] Result<std::uint64_t> EmbeddingCapacity(const std::string& carrierPath,
                                                      double payload = DefaultEmbeddingPayload);

// Writes `targetPath`: the carrier with `secret` embedded in its samples under
// `password`, replacing an old target atomically (the target may be the carrier). A
// secret that does not fit is refused, saying the capacity, before the password is
// hashed and with nothing written. `secret.name` must have passed the sealed format's
// checks (HideFormat::Sealed().openSecret).
[[nodiscard]] Status EmbedSecret(SecretToHide& secret, const std::string& carrierPath,
                                 const std::string& targetPath, const GuardedPassword& password,
                                 const EngineContext& context,
                                 double payload = DefaultEmbeddingPayload);

class EmbeddedCarrierState;

// A carrier whose embedded secret a password found, locked and held in memory until the
// operation on it ends; the counterpart of HiddenCarrier for embedded secrets.
class EmbeddedCarrier
{
public:
    // Reads the carrier and looks for a secret `password` opens: one Argon2id
    // derivation, whatever is found. NotFound when nothing opens (no secret, or the
    // wrong password: the two cannot be told apart); Refused for a carrier of a kind
    // that cannot carry one.
    [[nodiscard]] static Result<EmbeddedCarrier>
    Open(const std::string& path, const GuardedPassword& password, const EngineContext& context);
    EmbeddedCarrier(EmbeddedCarrier&& other) noexcept;
    EmbeddedCarrier& operator=(EmbeddedCarrier&& other) noexcept;
    ~EmbeddedCarrier();

    [[nodiscard]] const HiddenSecretInfo& info() const;
    [[nodiscard]] const std::string& path() const;
    // Bits per sample the secret was embedded at.
    [[nodiscard]] double payload() const;

    // Writes the secret beside the carrier as "!" + its name, or into `destination`,
    // or into an open stream, as HiddenCarrier does.
    [[nodiscard]] Result<std::string> unhide(const EngineContext& context);
    [[nodiscard]] Result<std::string> unhideTo(const std::string& destination,
                                               const EngineContext& context);
    [[nodiscard]] Status unhideToStream(PosixFile& output, const EngineContext& context);
    // Embeds the secret anew under `newPassword`, at the same payload, with a fresh salt
    // and order; the old password finds nothing in the new file.
    [[nodiscard]] Status changePassword(const GuardedPassword& newPassword,
                                        const EngineContext& context);
    // Erases the secret: the samples carry random bytes in its place, under a random salt
    // and order that no password finds. The carrier's original samples are not known, so
    // they are not restored.
    [[nodiscard]] Status clean(const EngineContext& context);

private:
    explicit EmbeddedCarrier(std::unique_ptr<EmbeddedCarrierState> state);

    std::unique_ptr<EmbeddedCarrierState> m_state;
};

} // namespace zorvane
