// SPDX-License-Identifier: MIT
#include "GeneratedPassphrase.h"

#include <sodium.h>

namespace zorvane {

std::optional<GuardedPassword> GeneratePassphrase()
{
    // Groups plus one dash between neighbours: with, say, 4 groups of 5 characters, this gives 4 ×
    // 6 − 1 = 23 characters.
    constexpr std::size_t Length = PassphraseGroups * (PassphraseGroupLength + 1) - 1;
    auto passphrase = GuardedPassword::Blank(Length);
    if (!passphrase) {
        return std::nullopt;
    }
    char* next = passphrase->data();
    // The dashes and characters written here fill exactly Length bytes; the zero byte after them
    // comes from Blank.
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

} // namespace zorvane
