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
// then NUL bytes up to BucketPlainSize and a random number more (see BucketPlainSize).

#include "engine/format/SealedEnvelopeLayout.h"
#include "engine/zorvane/SealingLimits.h"

#include <cstddef>
#include <cstdint>

namespace zorvane::sealed::v3 {

inline constexpr std::uint8_t Version = 3;
// Fixed by the version: a reader cannot learn them before it has the key.
inline constexpr SealingLimits Limits = DefaultSealingLimits;

// Characters of the shortest password a block of this version is written under (the
// rule for new sealed passwords, MinSealedPasswordLength): a shorter one cannot open a
// block, so it never starts the password hashing.
inline constexpr std::size_t ShortestPassword = 13;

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

// The length rule of a block, in one place. The stream plaintext of a secret of
// `secretSize` bytes is first padded to its bucket (PaddedPlainSize: 64 KiB for every
// secret up to about 64 KiB, above that rounded up by at most 1/32 of the size); then
// a writer adds, inside the encryption, a random number of NUL bytes, uniform from 0 to
// one less than the step to the next bucket (2 KiB at 64 KiB, 32 KiB at 1 MiB). So the
// plaintext takes every length from 64 KiB up, and the block's length says no more
// about the secret than its bucket does, and nothing at all of being ours.
[[nodiscard]] constexpr std::uint64_t BucketPlainSize(std::uint64_t secretSize)
{
    return sealed::PaddedPlainSize(sealed::MetadataSize + secretSize);
}

// How many lengths of random padding there are for a secret of `secretSize` bytes: the
// step from its bucket to the next, always a power of two.
[[nodiscard]] constexpr std::uint64_t RandomPaddingRange(std::uint64_t secretSize)
{
    const std::uint64_t bucket = BucketPlainSize(secretSize);
    return sealed::PaddedPlainSize(bucket + 1) - bucket;
}

// Whether a writer may have made a stream plaintext of `plainSize` bytes for a secret of
// `secretSize` bytes: its bucket and up to one step less one byte of random padding.
// Blocks written before the random padding have none, and open as well.
[[nodiscard]] constexpr bool IsPlainSizeOf(std::uint64_t plainSize, std::uint64_t secretSize)
{
    const std::uint64_t bucket = BucketPlainSize(secretSize);
    return plainSize >= bucket && plainSize - bucket < RandomPaddingRange(secretSize);
}

// Whole block length for a secret of `secretSize` bytes with `randomPadding` bytes past
// its bucket (less than RandomPaddingRange).
[[nodiscard]] constexpr std::uint64_t BlockSize(std::uint64_t secretSize,
                                                std::uint64_t randomPadding = 0)
{
    return StreamSize(BucketPlainSize(secretSize) + randomPadding) + LocatorSize;
}

inline constexpr std::uint64_t SmallestBlockSize = BlockSize(0);
static_assert(SmallestBlockSize == 65664);
static_assert(RandomPaddingRange(0) == 2048);
static_assert(RandomPaddingRange(1024 * 1024) == 32 * 1024);
static_assert(IsPlainSizeOf(BucketPlainSize(5000) + 2047, 5000));
static_assert(!IsPlainSizeOf(BucketPlainSize(5000) + 2048, 5000));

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
