// SPDX-License-Identifier: MIT
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/format/SealedBlock.h"
#include "engine/operations/OpenedCarrier.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/SecretInput.h"

namespace zorvane {

namespace {

EngineError NotFoundError(const std::string& path)
{
    return EngineError{ErrorKind::NotFound, path,
                       "no hidden information, or the password is wrong"};
}

// A sealed block whose password is proven, once its first chunk gave the name and the
// size; a first chunk that fails makes the whole block damaged.
template<typename SealedBlock>
Result<std::unique_ptr<OpenedCarrier>> OpenedSealed(const std::string& path, LockedFile locked,
                                                    SealedBlock block, std::uint64_t blockSize,
                                                    const Status& metadata)
{
    if (!metadata) {
        auto error = metadata.error();
        error.path = path;
        return std::unexpected(std::move(error));
    }
    HiddenSecretInfo info{block.secretName(), block.secretSize(), true, block.limits()};
    return std::make_unique<OpenedCarrier>(path, std::move(locked), std::move(block),
                                           std::move(info), blockSize);
}

Result<std::unique_ptr<OpenedCarrier>> OpenSealedV3(const std::string& path, LockedFile locked,
                                                    const GuardedPassword& password,
                                                    const EngineContext& context)
{
    auto block = SealedV3Block::Open(locked.file, locked.identity.size, password.text(),
                                     sealed::v3::Limits, context.onKeyDerivation);
    if (!block) {
        auto error = block.error();
        error.path = path;
        return std::unexpected(std::move(error));
    }
    const std::uint64_t blockSize = block->blockSize();
    const auto read = block->readMetadata(locked.file);
    return OpenedSealed(path, std::move(locked), std::move(*block), blockSize, read);
}

// A sealed block of version 1 or 2 has an outer header under a public key; only then
// does the password, through Argon2id, have to unwrap the envelope's file key. Without
// such a header the block can only be one of version 3.
Result<std::unique_ptr<OpenedCarrier>> OpenSealed(const std::string& path, LockedFile locked,
                                                  const GuardedPassword& password,
                                                  const HideHeaderBytes& stored,
                                                  const EngineContext& context)
{
    const std::uint64_t length = locked.identity.size;
    HideHeaderBytes outer = stored;
    RepeatingKeyXor(SealedBlockKey()).apply(outer, 0);
    auto header = ParseHideHeader(outer, length - HideHeaderSize);
    // The marker under the public key is an envelope's outer header: a broken one is
    // damage, not a reason to look for another kind of block.
    if (!header && header.error().kind == ErrorKind::Damaged) {
        auto error = header.error();
        error.path = path;
        return std::unexpected(std::move(error));
    }
    if (!header || !IsSealedBlock(*header)) {
        return OpenSealedV3(path, std::move(locked), password, context);
    }
    const std::uint64_t envelopeSize = header->secretSize;
    auto envelope = UnlockedEnvelope::UnwrapKey(locked.file, length - HideHeaderSize - envelopeSize,
                                                envelopeSize, password.text(),
                                                SealedBlockTransform(), context.onKeyDerivation);
    if (!envelope) {
        auto error = envelope.error();
        error.path = path;
        error.sealedBlock = error.kind == ErrorKind::NotFound;
        return std::unexpected(std::move(error));
    }
    const auto read = envelope->readMetadata(locked.file);
    return OpenedSealed(path, std::move(locked), std::move(*envelope),
                        envelopeSize + HideHeaderSize, read);
}

} // namespace

Result<HiddenCarrier> HiddenCarrier::Open(const std::string& path, const GuardedPassword& password,
                                          const EngineContext& context)
{
    if (auto given = RefuseEmptyPassword(password, path); !given) {
        return std::unexpected(given.error());
    }
    auto key = GuardedPasswordScramble(password);
    if (!key) {
        return std::unexpected(key.error());
    }
    auto locked = OpenLocked(path, context.lockWait);
    if (!locked) {
        return std::unexpected(locked.error());
    }
    const std::uint64_t length = locked->identity.size;
    if (length < HideHeaderSize) {
        return std::unexpected(NotFoundError(path));
    }
    HideHeaderBytes stored{};
    if (auto read = locked->file.readAt(length - HideHeaderSize, stored); !read) {
        return std::unexpected(read.error());
    }
    HideHeaderBytes plain = stored;
    RepeatingKeyXor(key->view()).apply(plain, 0);
    auto header = ParseHideHeader(plain, length - HideHeaderSize);
    Result<std::unique_ptr<OpenedCarrier>> opened;
    if (header) {
        const std::uint64_t blockSize = header->secretSize + HideHeaderSize;
        HiddenSecretInfo info{std::move(header->secretName), header->secretSize, false,
                              std::nullopt};
        opened = std::make_unique<OpenedCarrier>(path, std::move(*locked),
                                                 OrdinaryBlock{std::move(*key), stored},
                                                 std::move(info), blockSize);
    } else if (header.error().kind == ErrorKind::NotFound) {
        opened = OpenSealed(path, std::move(*locked), password, stored, context);
    } else {
        auto error = header.error();
        error.path = path;
        return std::unexpected(std::move(error));
    }
    if (!opened) {
        return std::unexpected(opened.error());
    }
    return HiddenCarrier(std::move(*opened));
}

} // namespace zorvane
