// SPDX-License-Identifier: MIT
#pragma once

// Byte layout of a sealed block of version 3 (docs/format.md, "Sealed version 3").
// Nothing in it is fixed or readable without the password: the block ends the file,
// and its last 112 bytes, the locator, hold a random nonce, a record encrypted under
// the key that Argon2id derives from the password, and the random salt.
//
//   block:   [chunk 0][chunk 1]...[chunk n-1][locator]
//   chunk i: XChaCha20-Poly1305 (IETF) of plaintext piece i under the file key, with
//            nonce = stream prefix (15) || i (8, little-endian) || 1 on the last chunk
//            else 0; 64 KiB of plaintext each, the last 1 to 64 KiB; 16 bytes of tag
//   locator: record nonce (24) || encrypted record (56) || record tag (16) || salt (16)
//   record:  version 3 (1) || block length, locator included (8, little-endian) ||
//            file key (32) || stream prefix (15)
//
// The stream plaintext is the same as in version 2: metadata (secret size, 8 bytes
// little-endian; name length, 1 byte; name padded with NUL bytes to 255), the secret,
// then NUL bytes up to PaddedPlainSize.

#include "engine/format/SealedEnvelopeLayout.h"
#include "engine/zorvane/SealingLimits.h"

#include <cstddef>
#include <cstdint>

namespace zorvane::sealed::v3 {

inline constexpr std::uint8_t Version = 3;
// Fixed by the version: a reader cannot learn them before it has the key.
inline constexpr SealingLimits Limits = DefaultSealingLimits;

inline constexpr std::size_t SaltSize = 16;
inline constexpr std::size_t NonceSize = 24;
inline constexpr std::size_t TagSize = 16;
inline constexpr std::size_t FileKeySize = 32;
inline constexpr std::size_t PrefixSize = 15;

inline constexpr std::size_t RecordVersionOffset = 0;
inline constexpr std::size_t RecordLengthOffset = 1;
inline constexpr std::size_t RecordFileKeyOffset = 9;
inline constexpr std::size_t RecordPrefixOffset = 41;
inline constexpr std::size_t RecordSize = 56;
static_assert(RecordPrefixOffset + PrefixSize == RecordSize);

inline constexpr std::size_t LocatorNonceOffset = 0;
inline constexpr std::size_t LocatorRecordOffset = NonceSize;
inline constexpr std::size_t LocatorSaltOffset = NonceSize + RecordSize + TagSize;
inline constexpr std::size_t LocatorSize = LocatorSaltOffset + SaltSize;
static_assert(LocatorSize == 112);

inline constexpr std::size_t ChunkSize = sealed::ChunkSize;
inline constexpr std::size_t SealedChunkSize = ChunkSize + TagSize;

// Pieces of a stream of `plainSize` bytes: every one full but the last.
[[nodiscard]] constexpr std::uint64_t ChunkCount(std::uint64_t plainSize)
{
    return (plainSize + ChunkSize - 1) / ChunkSize;
}

[[nodiscard]] constexpr std::uint64_t StreamSize(std::uint64_t plainSize)
{
    return plainSize + ChunkCount(plainSize) * TagSize;
}

// Whole block length for a secret of `secretSize` bytes.
[[nodiscard]] constexpr std::uint64_t BlockSize(std::uint64_t secretSize)
{
    return StreamSize(sealed::PaddedPlainSize(sealed::MetadataSize + secretSize)) + LocatorSize;
}

inline constexpr std::uint64_t SmallestBlockSize = BlockSize(0);

// The stream plaintext length that a stream of `streamSize` bytes holds; 0 when no
// stream has that length.
[[nodiscard]] constexpr std::uint64_t PlainSizeOfStream(std::uint64_t streamSize)
{
    const std::uint64_t full = streamSize / SealedChunkSize;
    const std::uint64_t rest = streamSize % SealedChunkSize;
    if (rest == 0) {
        return full * ChunkSize;
    }
    return rest > TagSize ? full * ChunkSize + rest - TagSize : 0;
}

} // namespace zorvane::sealed::v3
