// SPDX-License-Identifier: MIT
#pragma once

// Sealed blocks of version 3: no byte of them can be told from random without the
// password. SealedVersion3Layout.h gives the bytes. Chunks are sealed and opened on
// every core, a few blocks of them in flight at a time whatever the secret's size.

#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedVersion3Layout.h"
#include "engine/memory/SecretKey.h"
#include "engine/work/OperationContext.h"
#include "engine/work/OverlappedPipeline.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zorvane {

// What a new block is made with besides the password. Files get the defaults; the
// fields exist for tests alone.
struct SealedV3Options
{
    // The salt, nonces, file key and padding that are otherwise random, so that a test
    // vector can be written byte for byte.
    struct FixedChoices
    {
        std::array<unsigned char, sealed::v3::SaltSize> salt{};
        std::array<unsigned char, sealed::v3::NonceSize> recordNonce{};
        std::array<unsigned char, sealed::v3::FileKeySize> fileKey{};
        std::array<unsigned char, sealed::v3::PrefixSize> streamPrefix{};
        // NUL bytes past the bucket, less than sealed::v3::RandomPaddingRange.
        std::uint64_t randomPadding = 0;
    };

    // Argon2id limits other than the version's. A block opens only under the limits it
    // was made with, since nothing in it says which they were.
    SealingLimits limits = sealed::v3::Limits;
    const FixedChoices* fixed = nullptr;
    // Threads that seal and open chunks; 0: one per core.
    unsigned workers = 0;
};

// Appends to `output` a new block holding the first `secretSize` bytes of `secret`
// under `secretName`, padded to its bucket and a random length past it
// (sealed::v3::BucketPlainSize). The password is hashed on a thread of its own while the chunks
// are sealed; the locator goes in last. On failure `output` holds a part and must be
// discarded.
[[nodiscard]] Status SealSecretV3(const PosixFile& secret, std::uint64_t secretSize,
                                  std::string_view secretName, std::string_view password,
                                  const SealedV3Options& options, PosixFile& output,
                                  OperationContext& operation);

// Appends to `output` a new block of version 3 holding the secret of an envelope of
// version 1 or 2 (read with Unlock), authenticating each of its chunks on the way.
// Damaged when one fails; `output` then holds a part and must be discarded. Refused
// for a name of 255 bytes, which only version 1 could store.
[[nodiscard]] Status ResealEnvelopeV3(const UnlockedEnvelope& envelope, const PosixFile& source,
                                      std::string_view newPassword, const SealedV3Options& options,
                                      PosixFile& output, OperationContext& operation);

// A block of version 3 that a password opened: its file key and where it stands. It
// keeps no file: the operations read the same file again.
class SealedV3Block
{
public:
    // Looks for a block ending at byte `end` of `source` that `password` opens: derives
    // the key from the last 16 bytes (the salt) at `limits`, then opens the record.
    // NotFound when it does not open (no block, or a wrong password: they look alike),
    // and at once, with nothing derived, for a password shorter than any block is written
    // under (sealed::v3::ShortestPassword); Damaged when the record opens but does not
    // fit the file. `beforeDerivation` is called just before the key is derived.
    [[nodiscard]] static Result<SealedV3Block>
    Open(const PosixFile& source, std::uint64_t end, std::string_view password,
         const SealingLimits& limits, const std::function<void()>& beforeDerivation = {});

    // Reads name and size from the first chunk. Damaged when it fails authentication
    // or does not fit the block's length.
    [[nodiscard]] Status readMetadata(const PosixFile& source);

    [[nodiscard]] const std::string& secretName() const { return m_secretName; }
    [[nodiscard]] std::uint64_t secretSize() const { return m_secretSize; }
    // Bytes of the whole block, locator included.
    [[nodiscard]] std::uint64_t blockSize() const { return m_blockSize; }
    [[nodiscard]] const SealingLimits& limits() const { return m_limits; }

    // Opens every chunk into `output`, the secret's bytes only. Damaged when one fails
    // (damaged, moved, missing or added); `output` then holds a part and must be
    // discarded.
    [[nodiscard]] Status writeSecret(const PosixFile& source, PosixFile& output,
                                     OperationContext& operation) const;
    // The same into `output`, a new empty file that takes its name only once this
    // succeeded: every core reads, opens and writes runs of chunks at once, each run's
    // bytes at their own place in the file, in no order. Damaged as writeSecret.
    [[nodiscard]] Status writeSecretToNewFile(const PosixFile& source, PosixFile& output,
                                              OperationContext& operation) const;
    // Authenticates every chunk and writes nothing. Damaged as writeSecret.
    [[nodiscard]] Status verify(const PosixFile& source, OperationContext& operation) const;
    // Appends to `output` a new block of the same secret and length: a fresh file key,
    // salt and nonces under `newPassword`. Damaged when an old chunk fails, and `output` then
    // holds a part and must be discarded.
    [[nodiscard]] Status reseal(const PosixFile& source, std::string_view newPassword,
                                const SealedV3Options& options, PosixFile& output,
                                OperationContext& operation) const;

private:
    SealedV3Block(std::string sourcePath, SealingLimits limits)
        : m_sourcePath(std::move(sourcePath))
        , m_limits(limits)
    {}

    [[nodiscard]] Status openStream(
        const PosixFile& source,
        const std::function<Status(std::span<const char> plain, std::uint64_t position)>& consume,
        OperationContext& operation) const;
    [[nodiscard]] EngineError damaged(std::string reason) const;

    std::string m_sourcePath; // for messages
    SealingLimits m_limits;
    std::uint64_t m_offset = 0; // of the block's first byte in the file
    std::uint64_t m_blockSize = 0;
    std::uint64_t m_plainSize = 0;
    SecretKey m_fileKey;
    std::array<unsigned char, sealed::v3::PrefixSize> m_prefix{};
    std::string m_secretName;
    std::uint64_t m_secretSize = 0;
};

} // namespace zorvane
