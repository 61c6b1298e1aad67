// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/SodiumBuffer.h"

#include <cstdint>
#include <memory>
#include <span>

namespace zorvane {

// Keeps bytes that must lie on disk for one run, such as a secret read from standard
// input, unreadable there: an XChaCha20 keystream under a random key made for this run
// alone, held in guarded memory and gone with the process. The same call enciphers and
// deciphers, at any position, so a spool can be read back piece by piece in any order.
// Only confidentiality against the disk is wanted: the spool is the program's own
// unnamed file, never handed to anyone, so it carries no tag.
class SpoolCipher
{
public:
    // Empty when guarded memory or the random source cannot be had.
    [[nodiscard]] static std::shared_ptr<const SpoolCipher> Create();

    // XORs `bytes`, which stand at `position` of the spool, with the keystream.
    void apply(std::span<char> bytes, std::uint64_t position) const;

private:
    explicit SpoolCipher(SodiumBuffer keyAndNonce)
        : m_keyAndNonce(std::move(keyAndNonce))
    {}

    SodiumBuffer m_keyAndNonce;
};

} // namespace zorvane
