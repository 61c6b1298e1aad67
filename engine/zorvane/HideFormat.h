// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/SecretInput.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

// Smallest files the front ends accept.
inline constexpr std::uint64_t MinSecretSize = 13;
inline constexpr std::uint64_t MinCarrierSize = 100;

// A secret whose name the format of the hide accepted: open, measured once, and the
// name it is stored under.
struct SecretToHide
{
    SecretInput input;
    std::string name;
};

// The format a new hide writes: the ordinary block, or a sealed one (version 3). A front
// end chooses it once, where the hide is asked for; everything that differs between the
// two formats is asked of it, so no caller branches on the format afterwards.
class HideFormat
{
public:
    [[nodiscard]] static constexpr HideFormat Ordinary() { return HideFormat(false); }
    [[nodiscard]] static constexpr HideFormat Sealed() { return HideFormat(true); }

    // Sealed with strong encryption.
    [[nodiscard]] constexpr bool seals() const { return m_sealed; }
    // Anyone holding a file of this format can read its password back from it.
    [[nodiscard]] constexpr bool keepsPasswordReadable() const { return !m_sealed; }
    // The rule a new password of this format must pass.
    [[nodiscard]] constexpr NewPasswordRule newPasswordRule() const
    {
        return m_sealed ? NewPasswordRule::Sealed : NewPasswordRule::Ordinary;
    }

    // Refused when `secretName` cannot be stored in this format (for the ordinary one,
    // together with the digits of `secretSize`); the error names `shownPath`.
    [[nodiscard]] Status checkName(std::string_view secretName, std::uint64_t secretSize,
                                   const std::string& shownPath) const;
    // Opens and measures the secret at `secretPath` and checks that its name can be
    // stored: every check of the secret a hide makes, before a password is asked.
    [[nodiscard]] Result<SecretToHide> openSecret(const std::string& secretPath) const;
    // The same for a secret already open, such as standard input read into an anonymous
    // file, stored under `secretName`.
    [[nodiscard]] Result<SecretToHide> takeSecret(SecretInput secret, std::string secretName) const;

    // Writes `targetPath` = the carrier's bytes + the secret in this format, straight into
    // a new file that replaces the old target atomically; the target may be the carrier
    // or the secret. Carrier and an existing target are locked meanwhile. Exactly
    // `secret.input.size` bytes are hidden. The ordinary block enciphers the secret and
    // its header under the password's scramble, made and kept in guarded memory; a sealed
    // block (version 3) encrypts the secret, its name and its size under a random file
    // key, kept in a record that a key Argon2id derives from the password encrypts.
    [[nodiscard]] Status hide(SecretToHide& secret, const std::string& carrierPath,
                              const std::string& targetPath, const GuardedPassword& password,
                              const EngineContext& context) const;
    // openSecret and hide in one call, the password refused first when it is empty: the
    // hide of a secret that is a file.
    [[nodiscard]] Status hideFile(const std::string& secretPath, const std::string& carrierPath,
                                  const std::string& targetPath, const GuardedPassword& password,
                                  const EngineContext& context) const;

    [[nodiscard]] constexpr bool operator==(const HideFormat&) const = default;

private:
    constexpr explicit HideFormat(bool sealed)
        : m_sealed(sealed)
    {}

    bool m_sealed;
};

} // namespace zorvane
