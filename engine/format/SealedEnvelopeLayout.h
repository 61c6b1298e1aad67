// SPDX-License-Identifier: MIT
#pragma once

// Byte layout of a sealed envelope: a fixed 137-byte header, then the secret stream.
//
//   offset  size  field
//        0     8  magic "ZRVSEAL\0"
//        8     1  format version (1 or 2; new blocks are of version 3, another layout)
//        9     8  Argon2id operations limit, little-endian
//       17     8  Argon2id memory limit in bytes, little-endian
//       25    16  Argon2id salt
//       41    24  nonce of the wrapped file key
//       65    48  file key (32 bytes) wrapped with XChaCha20-Poly1305 under the key that
//                 Argon2id derives from the password; additional data: bytes 0..64 and
//                 the stream header
//      113    24  secret stream header (XChaCha20-Poly1305 secret stream)
//      137     -  chunks: the stream plaintext cut into pieces of 64 KiB, each followed
//                 by its 17 bytes of tag and MAC; the last piece has 0 to 64 KiB - 1
//                 bytes and the final tag. The first chunk's additional data is bytes
//                 0..8 and the stream header.
//
// The stream plaintext is 264 bytes of metadata (the secret's size, 8 bytes
// little-endian; the length of its name, 1 byte; the name, padded with NUL bytes to 255)
// followed by the secret's bytes. In version 2 NUL bytes follow up to PaddedPlainSize,
// so that the envelope's length tells the secret's size only roughly; version 1 has no
// padding.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorvane::sealed {

inline constexpr std::string_view Magic{"ZRVSEAL\0", 8};
inline constexpr std::uint8_t FirstVersion = 1; // no padding
inline constexpr std::uint8_t Version = 2;      // what new envelopes get

inline constexpr std::size_t VersionOffset = 8;
inline constexpr std::size_t OpsLimitOffset = 9;
inline constexpr std::size_t MemLimitOffset = 17;
inline constexpr std::size_t SaltOffset = 25;
inline constexpr std::size_t SaltSize = 16;
inline constexpr std::size_t WrapNonceOffset = 41;
inline constexpr std::size_t WrapNonceSize = 24;
inline constexpr std::size_t WrappedKeyOffset = 65;
inline constexpr std::size_t FileKeySize = 32;
inline constexpr std::size_t WrapTagSize = 16;
inline constexpr std::size_t WrappedKeySize = FileKeySize + WrapTagSize;
inline constexpr std::size_t StreamHeaderOffset = 113;
inline constexpr std::size_t StreamHeaderSize = 24;
inline constexpr std::size_t HeaderSize = 137;
static_assert(WrappedKeyOffset + WrappedKeySize == StreamHeaderOffset);
static_assert(StreamHeaderOffset + StreamHeaderSize == HeaderSize);

// Characters of the shortest password an envelope was ever written under: every front
// end that wrote versions 1 and 2 asked for at least this many. A shorter one cannot
// open an envelope, so it is never worth the password hashing.
inline constexpr std::size_t ShortestPassword = 5;

inline constexpr std::size_t ChunkSize = 64 * 1024;
inline constexpr std::size_t ChunkOverhead = 17;

inline constexpr std::size_t NameRoom = 255;
inline constexpr std::size_t MetadataSize = 8 + 1 + NameRoom;
// A name that is written back beside the carrier gets a "!" before it, and a file name
// has at most 255 bytes.
inline constexpr std::size_t LongestSealedName = NameRoom - 1;

// The smallest stream plaintext of a padded envelope: every secret up to about 64 KiB
// gives the same length.
inline constexpr std::uint64_t MinPaddedPlainSize = 64 * 1024;

// Stream plaintext rounded up so that only its highest bits remain: with E the position
// of its highest bit, the lowest E - bit_width(E) bits are rounded away (as Padme does).
// Above the 64 KiB floor that costs at most 1/32 of the size (E >= 16), and the length
// tells only O(log log n) bits about the size.
[[nodiscard]] constexpr std::uint64_t PaddedPlainSize(std::uint64_t plainSize)
{
    if (plainSize <= MinPaddedPlainSize) {
        return MinPaddedPlainSize;
    }
    const auto highestBit = static_cast<unsigned>(std::bit_width(plainSize) - 1);
    const auto roundedBits = highestBit - static_cast<unsigned>(std::bit_width(highestBit));
    const std::uint64_t mask = (std::uint64_t{1} << roundedBits) - 1;
    return (plainSize + mask) & ~mask;
}

// Stream plaintext bytes for a secret of `secretSize` bytes in an envelope of `version`.
[[nodiscard]] constexpr std::uint64_t StreamPlainSize(std::uint64_t secretSize,
                                                      std::uint8_t version = Version)
{
    const std::uint64_t plain = MetadataSize + secretSize;
    return version == FirstVersion ? plain : PaddedPlainSize(plain);
}

// Chunks of the stream: every full chunk, then the final one with the rest (maybe none).
[[nodiscard]] constexpr std::uint64_t ChunkCount(std::uint64_t plainSize)
{
    return plainSize / ChunkSize + 1;
}

// Stream bytes (chunks with their tags) for `plainSize` bytes of stream plaintext.
[[nodiscard]] constexpr std::uint64_t StreamSize(std::uint64_t plainSize)
{
    return plainSize + ChunkCount(plainSize) * ChunkOverhead;
}

// Whole envelope length for a secret of `secretSize` bytes.
[[nodiscard]] constexpr std::uint64_t EnvelopeSize(std::uint64_t secretSize,
                                                   std::uint8_t version = Version)
{
    return HeaderSize + StreamSize(StreamPlainSize(secretSize, version));
}

} // namespace zorvane::sealed
