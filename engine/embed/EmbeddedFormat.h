// SPDX-License-Identifier: MIT
#pragma once

// The embedded format (docs/format.md, "Embedded secrets"): a sealed secret carried by
// the parities of a carrier's samples, which change by one at most.
//
// - Salt: 16 random bytes, carried by the first 896 samples of an order that a fixed,
//   public seed shuffles (a code of width 7 over 128 bits). Being random, they look
//   like any other samples' parities; a reader needs nothing but the carrier for them.
// - Key: Argon2id of the password and the salt at the limits of sealed version 3; from
//   it crypto_kdf derives the seed that shuffles the other samples (id 1) and the key of
//   the stream (id 2), context "zrvembed".
// - Stream: XChaCha20-Poly1305 (IETF, nonce all zero: every key seals one stream) of
//   secret size (8, little-endian) || name length (1) || name || secret || random bytes,
//   filling the carrier's whole capacity at the code's width, so its length tells
//   nothing. Its bits, lowest first, are the syndromes of the shuffled samples' parities
//   under a syndrome-trellis code of width w (SyndromeTrellis.h); the reader tries each
//   width from the default on, so a raised payload needs no mark.

#include "engine/embed/SampleCarrier.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/SealingLimits.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorvane::embed {

inline constexpr unsigned DefaultCodeWidth = 7;
inline constexpr std::size_t SaltBytes = 16;
inline constexpr std::size_t SaltSamples = SaltBytes * 8 * DefaultCodeWidth;
inline constexpr std::size_t StreamTagBytes = 16;
inline constexpr std::size_t StreamHeaderBytes = 9;
inline constexpr std::size_t StreamOverhead = StreamTagBytes + StreamHeaderBytes;

// Bytes of the sealed stream that `samples` samples carry at code width `width`.
[[nodiscard]] constexpr std::size_t StreamBytes(std::size_t samples, unsigned width)
{
    return samples <= SaltSamples ? 0 : (samples - SaltSamples) / width / 8;
}

// Bytes of secret and name together that `samples` samples carry at `width`.
[[nodiscard]] constexpr std::size_t SecretCapacity(std::size_t samples, unsigned width)
{
    const std::size_t stream = StreamBytes(samples, width);
    return stream > StreamOverhead ? stream - StreamOverhead : 0;
}

// The code width for a payload of `bitsPerSample`, the nearest that does not exceed it;
// nothing outside 1/WidestCode to 1/NarrowestCode.
[[nodiscard]] std::optional<unsigned> CodeWidthFor(double bitsPerSample);

// What a test fixes that is otherwise random: salt, filling bytes and the sign of each
// change all come from this seed's key stream.
using FixedRandomSeed = std::array<unsigned char, 32>;

struct EmbeddedSecretBytes
{
    std::string name;
    SodiumBuffer secret;
    unsigned codeWidth = DefaultCodeWidth;
};

// Changes `carrier`'s values so that they carry `secret` under `name`. Refused when it
// does not fit at `width`, or when the carrier's fixed samples leave the code no way.
[[nodiscard]] Status EmbedSealedSecret(SampleCarrier& carrier, std::string_view name,
                                       std::span<const char> secret, std::string_view password,
                                       unsigned width, const SealingLimits& limits,
                                       const FixedRandomSeed* fixed = nullptr);

// Overwrites the stream at `width` with random bytes under a random salt and order,
// which no password finds; the samples carry as many changes as before.
[[nodiscard]] Status EraseEmbeddedSecret(SampleCarrier& carrier, unsigned width);

// The secret that `password` finds in `carrier`: one Argon2id derivation, whatever the
// outcome. NotFound when nothing opens.
[[nodiscard]] Result<EmbeddedSecretBytes> ExtractSealedSecret(const SampleCarrier& carrier,
                                                              std::string_view password,
                                                              const SealingLimits& limits);

} // namespace zorvane::embed
