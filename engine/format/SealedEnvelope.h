// SPDX-License-Identifier: MIT
#pragma once

// Sealed envelopes of versions 1 and 2: the secret, its name and its size encrypted
// under a random file key with an XChaCha20-Poly1305 secret stream; the file key
// wrapped under a key that Argon2id derives from the password. SealedEnvelopeLayout.h
// gives the bytes. The engine still reads them and turns them into version 3
// (SealedVersion3.h) on a new password; only tests, benchmarks and the fuzzer still
// write them (tests/support/SealedEnvelopeWriter.h).

#include "engine/format/SealedEnvelopeLayout.h"
#include "engine/io/BufferedCopy.h"
#include "engine/memory/SecretKey.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"
#include "engine/zorvane/SealingLimits.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

using SealedHeaderBytes = std::array<char, sealed::HeaderSize>;

// What keeps `name` from being sealed and later written as a file name beside the
// carrier: the rules of every secret name, and at most 254 bytes. Empty when nothing.
[[nodiscard]] std::string_view SealedNameProblem(std::string_view name);

// An envelope whose file key the password has unwrapped, with the name and size read
// from its first chunk. It keeps no file: the operations read the same file again.
class UnlockedEnvelope
{
public:
    // Reads the `length` bytes at `offset` of `source` as an envelope, each block
    // passed through `outerTransform` as it is read: UnwrapKey, then readMetadata.
    [[nodiscard]] static Result<UnlockedEnvelope> Unlock(const PosixFile& source,
                                                         std::uint64_t offset, std::uint64_t length,
                                                         std::string_view password,
                                                         const BlockTransform& outerTransform = {});

    // The first step of Unlock: checks the header and unwraps the file key. Damaged for
    // a malformed header, and for limits above HighestSealingLimits or a version it
    // does not know, which it refuses before deriving anything. NotFound when the
    // password does not unwrap the key (a wrong password and a damaged key field look
    // alike), and at once, with nothing derived, for a password shorter than any
    // envelope was written under (sealed::ShortestPassword). `beforeDerivation` is
    // called just before the key is derived.
    [[nodiscard]] static Result<UnlockedEnvelope>
    UnwrapKey(const PosixFile& source, std::uint64_t offset, std::uint64_t length,
              std::string_view password, const BlockTransform& outerTransform = {},
              const std::function<void()>& beforeDerivation = {});
    // The second step: reads name and size from the first chunk. Damaged when it fails
    // authentication or does not fit the envelope's length.
    [[nodiscard]] Status readMetadata(const PosixFile& source);

    [[nodiscard]] const std::string& secretName() const { return m_secretName; }
    [[nodiscard]] std::uint64_t secretSize() const { return m_secretSize; }
    [[nodiscard]] const SealedHeaderBytes& header() const { return m_header; }
    [[nodiscard]] std::uint8_t version() const;
    [[nodiscard]] SealingLimits limits() const;

    // Decrypts every chunk of the envelope in `source` (the file Unlock read) into
    // `output`. Damaged when a chunk fails authentication, is out of order or missing;
    // `output` then holds a part and must be discarded.
    [[nodiscard]] Status writeSecret(const PosixFile& source, PosixFile& output,
                                     OperationContext& operation) const;

    // Authenticates every chunk and writes nothing. Damaged as writeSecret.
    [[nodiscard]] Status verify(const PosixFile& source, OperationContext& operation) const;

    // Gives the stream plaintext in order, each call the next `plain.size()` bytes (a
    // multiple of 64 KiB but for the last call), with NUL bytes past the secret's end.
    // The stream state is kept in guarded memory. Damaged when a chunk fails
    // authentication or is out of order; every chunk, the final one too, has been
    // authenticated once the calls have covered the stream.
    class PlainReader
    {
    public:
        [[nodiscard]] Status next(std::span<char> plain);

    private:
        friend class UnlockedEnvelope;
        PlainReader(const UnlockedEnvelope& envelope, const PosixFile& source, SodiumBuffer state)
            : m_envelope(&envelope)
            , m_source(&source)
            , m_state(std::move(state))
        {}

        const UnlockedEnvelope* m_envelope;
        const PosixFile* m_source;
        SodiumBuffer m_state;
        std::uint64_t m_position = 0; // of the next plaintext byte
        std::uint64_t m_nextChunk = 0;
        std::vector<char> m_cipher;
    };
    [[nodiscard]] Result<PlainReader> plainReader(const PosixFile& source) const;

    // The transform each block of this envelope passes through as it is read.
    [[nodiscard]] const BlockTransform& outerTransform() const { return m_outerTransform; }

private:
    UnlockedEnvelope(std::string sourcePath, std::uint64_t offset, std::uint64_t length,
                     BlockTransform outerTransform)
        : m_sourcePath(std::move(sourcePath))
        , m_offset(offset)
        , m_length(length)
        , m_outerTransform(std::move(outerTransform))
    {}

    // Decrypts the stream block by block through the pipeline, handing each block's
    // plaintext to `consume` on the I/O thread (none: verify only).
    [[nodiscard]] Status decryptStream(
        const PosixFile& source,
        const std::function<Status(std::span<const char> plain, std::uint64_t position)>& consume,
        OperationContext& operation) const;
    [[nodiscard]] Status readEnvelope(const PosixFile& source, std::uint64_t position,
                                      std::span<char> buffer) const;
    [[nodiscard]] EngineError damaged(std::string reason) const;

    std::string m_sourcePath; // for messages
    std::uint64_t m_offset;
    std::uint64_t m_length;
    BlockTransform m_outerTransform;
    SealedHeaderBytes m_header{};
    SecretKey m_fileKey;
    std::string m_secretName;
    std::uint64_t m_secretSize = 0;
};

} // namespace zorvane
