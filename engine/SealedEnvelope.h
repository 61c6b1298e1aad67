#pragma once

// Sealed mode: the secret, its name and its size encrypted under a random file key with
// an XChaCha20-Poly1305 secret stream; the file key wrapped under a key that Argon2id
// derives from the password. SealedEnvelopeLayout.h gives the bytes.

#include "BlockStream.h"
#include "EngineResult.h"
#include "OperationContext.h"
#include "PosixFile.h"
#include "SealedEnvelopeLayout.h"
#include "SealingLimits.h"
#include "SecretKey.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

using SealedHeaderBytes = std::array<char, sealed::HeaderSize>;

// What keeps `name` from being sealed and later written as a file name beside the
// carrier: the rules of every secret name, and at most 255 bytes. Empty when nothing.
[[nodiscard]] std::string_view SealedNameProblem(std::string_view name);

// Appends the envelope of the first `secretSize` bytes of `secret` to `output`, each
// block passed through `outerTransform` (given its position in the envelope) before it
// is written. Refused for a name that cannot be stored or written back, or for limits
// out of range. Memory use is one chunk whatever the size of the secret.
[[nodiscard]] Status SealSecret(const PosixFile& secret, std::uint64_t secretSize,
                                std::string_view secretName, std::string_view password,
                                const SealingLimits& limits, PosixFile& output,
                                OperationContext& operation,
                                const BlockTransform& outerTransform = {});

// An envelope whose file key the password has unwrapped, with the name and size read
// from its first chunk. It keeps no file: writeSecret reads the same file again.
class UnlockedEnvelope
{
public:
    // Reads the `length` bytes at `offset` of `source` as an envelope, each block
    // passed through `outerTransform` as it is read. NotFound when the password does
    // not unwrap the file key (a wrong password and a damaged key field look alike);
    // Damaged when the envelope is malformed or its first chunk fails authentication.
    [[nodiscard]] static Result<UnlockedEnvelope> Unlock(const PosixFile& source,
                                                         std::uint64_t offset, std::uint64_t length,
                                                         std::string_view password,
                                                         const BlockTransform& outerTransform = {});

    [[nodiscard]] const std::string& secretName() const { return m_secretName; }
    [[nodiscard]] std::uint64_t secretSize() const { return m_secretSize; }
    [[nodiscard]] const SealedHeaderBytes& header() const { return m_header; }

    // Decrypts every chunk of the envelope in `source` (the file Unlock read) into
    // `output`. Damaged when a chunk fails authentication, is out of order or missing;
    // `output` then holds a part and must be discarded.
    [[nodiscard]] Status writeSecret(const PosixFile& source, PosixFile& output,
                                     OperationContext& operation) const;

    // The header with the same file key wrapped under `newPassword`, a fresh salt and
    // nonce, and `limits`. The chunks stay valid as they are.
    [[nodiscard]] Result<SealedHeaderBytes> rewrap(std::string_view newPassword,
                                                   const SealingLimits& limits) const;

private:
    UnlockedEnvelope(std::string sourcePath, std::uint64_t offset, std::uint64_t length,
                     BlockTransform outerTransform)
        : m_sourcePath(std::move(sourcePath))
        , m_offset(offset)
        , m_length(length)
        , m_outerTransform(std::move(outerTransform))
    {}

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
