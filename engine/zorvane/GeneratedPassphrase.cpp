// SPDX-License-Identifier: MIT
#include "engine/zorvane/GeneratedPassphrase.h"

#include "engine/zorvane/PasswordRules.h"

#include <sodium.h>

namespace zorvane {
namespace {

std::optional<GuardedPassword> DrawPassphrase()
{
    constexpr std::size_t Length = PassphraseGroups * (PassphraseGroupLength + 1) - 1;
    auto passphrase = GuardedPassword::Blank(Length);
    if (!passphrase) {
        return std::nullopt;
    }
    char* next = passphrase->data();
    for (std::size_t group = 0; group < PassphraseGroups; ++group) {
        if (group > 0) {
            *next++ = '-';
        }
        for (std::size_t i = 0; i < PassphraseGroupLength; ++i) {
            // Uniform without modulo bias.
            *next++ = PassphraseAlphabet[randombytes_uniform(PassphraseAlphabet.size())];
        }
    }
    return passphrase;
}

} // namespace

std::optional<GuardedPassword> GeneratePassphrase()
{
    // A draw that the rule for sealed passwords refuses (one that happens to spell long
    // words or runs) is rare: drawing again keeps every passphrase usable, and costs next
    // to nothing of its bits.
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto passphrase = DrawPassphrase();
        if (!passphrase || AssessNewSealedPassword(passphrase->text()).problem !=
                               SealedPasswordProblem::Guessable) {
            return passphrase;
        }
    }
    return std::nullopt;
}

} // namespace zorvane
