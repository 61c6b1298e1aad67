// SPDX-License-Identifier: MIT
#include "engine/password/PasswordKey.h"

#include <sodium.h>

namespace zorvane {

namespace {

static_assert(PasswordSaltSize == crypto_pwhash_argon2id_SALTBYTES);

// Well above what Argon2id's finishing steps and the hash under them use.
constexpr std::size_t StackWipeSize = 64 * 1024;

} // namespace

Result<SecretKey> DerivePasswordKey(std::string_view password,
                                    std::span<const unsigned char, PasswordSaltSize> salt,
                                    const SealingLimits& limits)
{
    SecretKey key;
    const int failed = crypto_pwhash(
        key.data(), SecretKey::Size, password.data(), password.size(), salt.data(), limits.opsLimit,
        static_cast<std::size_t>(limits.memLimit), crypto_pwhash_ALG_ARGON2ID13);
    sodium_stackzero(StackWipeSize);
    if (failed != 0) {
        return std::unexpected(EngineError{
            ErrorKind::Refused, {}, "not enough memory to derive the key from the password"});
    }
    return key;
}

} // namespace zorvane
