// SPDX-License-Identifier: MIT
#pragma once

// The pieces of a sealed envelope of versions 1 and 2 that its reader and its writer
// share: the stream state in guarded memory, the header's fields, the additional data
// each part authenticates, the key that wraps the file key, and where the chunks and
// blocks of a stream stand. The engine only reads such envelopes; the writer lives
// with the tests, benchmarks and fuzzer that still make them.

#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedEnvelopeLayout.h"
#include "engine/memory/SecretKey.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/SealingLimits.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <sodium.h>
#include <string_view>

namespace zorvane::sealed {

using StreamState = crypto_secretstream_xchacha20poly1305_state;

// A stream state in guarded memory: it holds the stream's key.
class GuardedStreamState
{
public:
    GuardedStreamState()
        : m_buffer(sizeof(StreamState))
    {
        if (!m_buffer.valid()) {
            throw std::bad_alloc();
        }
    }
    [[nodiscard]] StreamState& get() { return *reinterpret_cast<StreamState*>(m_buffer.data()); }

private:
    SodiumBuffer m_buffer;
};

[[nodiscard]] unsigned char* Bytes(char* data);
[[nodiscard]] const unsigned char* Bytes(const char* data);

void PutLittleEndian(char* at, std::uint64_t value);
[[nodiscard]] std::uint64_t GetLittleEndian(const char* at);

// Whether `limits` lie between the lowest and the highest an envelope may ask for.
[[nodiscard]] bool WithinRange(const SealingLimits& limits);
[[nodiscard]] SealingLimits LimitsOf(const SealedHeaderBytes& header);

// The key wrap authenticates every header field before the wrapped key, and the stream
// header after it.
using WrapData = std::array<unsigned char, WrappedKeyOffset + StreamHeaderSize>;
[[nodiscard]] WrapData WrapAdditionalData(const SealedHeaderBytes& header);

// The first chunk authenticates the fields that no password change touches, so that a
// re-wrapped header leaves every chunk valid.
using FirstChunkData = std::array<unsigned char, OpsLimitOffset + StreamHeaderSize>;

[[nodiscard]] FirstChunkData FirstChunkAdditionalData(const SealedHeaderBytes& header);

// The key that wraps the file key: Argon2id of `password` under the header's salt and
// limits.
[[nodiscard]] Result<SecretKey> DeriveWrappingKey(std::string_view password,
                                                  const SealedHeaderBytes& header);

// The stream is moved in blocks of 16 chunks: 1 MiB of plaintext.
inline constexpr std::uint64_t ChunksPerBlock = 16;
inline constexpr std::uint64_t BlockPlainSize = ChunksPerBlock * ChunkSize;
inline constexpr std::size_t SealedChunkSize = ChunkSize + ChunkOverhead;
inline constexpr std::size_t BlockBufferSize = ChunksPerBlock * SealedChunkSize;

// Where the chunks and blocks of a stream of `plainSize` plaintext bytes stand.
struct StreamShape
{
    std::uint64_t plainSize = 0;

    [[nodiscard]] std::uint64_t chunks() const { return ChunkCount(plainSize); }
    [[nodiscard]] std::uint64_t blocks() const
    {
        return (chunks() + ChunksPerBlock - 1) / ChunksPerBlock;
    }
    [[nodiscard]] std::uint64_t firstChunk(std::uint64_t block) const
    {
        return block * ChunksPerBlock;
    }
    [[nodiscard]] std::uint64_t endChunk(std::uint64_t block) const
    {
        return std::min(chunks(), (block + 1) * ChunksPerBlock);
    }
    // Stream plaintext bytes of chunk `chunk`: ChunkSize for all but the last.
    [[nodiscard]] std::size_t chunkPlainSize(std::uint64_t chunk) const
    {
        return static_cast<std::size_t>(
            std::min<std::uint64_t>(ChunkSize, plainSize - chunk * ChunkSize));
    }
    [[nodiscard]] std::uint64_t plainStart(std::uint64_t block) const
    {
        return block * BlockPlainSize;
    }
    [[nodiscard]] std::size_t plainBytes(std::uint64_t block) const
    {
        return static_cast<std::size_t>(std::min(plainSize, plainStart(block) + BlockPlainSize) -
                                        std::min(plainSize, plainStart(block)));
    }
    // Position of the block's first chunk in the envelope.
    [[nodiscard]] std::uint64_t cipherStart(std::uint64_t block) const
    {
        return HeaderSize + firstChunk(block) * SealedChunkSize;
    }
    [[nodiscard]] std::size_t cipherBytes(std::uint64_t block) const
    {
        return plainBytes(block) +
               static_cast<std::size_t>(endChunk(block) - firstChunk(block)) * ChunkOverhead;
    }
};

} // namespace zorvane::sealed
