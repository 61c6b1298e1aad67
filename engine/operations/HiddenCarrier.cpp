// SPDX-License-Identifier: MIT
#include "engine/zorvane/HiddenCarrier.h"

#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/format/SealedBlock.h"
#include "engine/format/SecretNameRules.h"
#include "engine/io/AtomicReplace.h"
#include "engine/io/BufferedCopy.h"
#include "engine/io/RangeCopy.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/Hide.h"
#include "engine/zorvane/LeftoverSweep.h"
#include "engine/zorvane/SecretInput.h"

namespace zorvane {

namespace {

// A new unhidden file holds plain secret bytes: only its owner may read it.
constexpr mode_t UnhiddenFileMode = 0600;

EngineError NotFoundError(const std::string& path)
{
    return EngineError{ErrorKind::NotFound, path,
                       "no hidden information, or the password is wrong"};
}

// Both name one file (through links too). A path that does not exist yet is never the
// carrier, which exists.
bool NamesFile(const std::string& path, const FileIdentity& file)
{
    struct stat status
    {};
    return ::stat(path.c_str(), &status) == 0 && FileIdentity::Of(status).isSameFile(file);
}

} // namespace

Result<HiddenCarrier> HiddenCarrier::Open(const std::string& path, const GuardedPassword& password,
                                          const EngineContext& context, DamagedSealedBlock damaged)
{
    if (auto keyGiven = RequireKey(password.text(), path); !keyGiven) {
        return std::unexpected(keyGiven.error());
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
    if (header) {
        const std::uint64_t blockSize = header->secretSize + HideHeaderSize;
        return HiddenCarrier(path, std::move(*locked), std::move(*key), std::move(*header), stored,
                             blockSize, std::nullopt);
    }
    if (header.error().kind == ErrorKind::NotFound) {
        return OpenSealed(path, std::move(*locked), password, stored, context, damaged);
    }
    auto error = header.error();
    error.path = path;
    return std::unexpected(std::move(error));
}

// A sealed block of version 1 or 2 has an outer header under a public key; only then
// does the password, through Argon2id, have to unwrap the envelope's file key. Without
// such a header the block can only be one of version 3.
Result<HiddenCarrier> HiddenCarrier::OpenSealed(const std::string& path, LockedFile locked,
                                                const GuardedPassword& password,
                                                const HideHeaderBytes& stored,
                                                const EngineContext& context,
                                                DamagedSealedBlock damaged)
{
    const std::uint64_t length = locked.identity.size;
    HideHeaderBytes outer = stored;
    RepeatingKeyXor(SealedBlockKey()).apply(outer, 0);
    auto header = ParseHideHeader(outer, length - HideHeaderSize);
    if (!header || !IsSealedBlock(*header)) {
        return OpenSealedV3(path, std::move(locked), password, context, damaged);
    }
    const std::uint64_t envelopeSize = header->secretSize;
    auto envelope =
        UnlockedEnvelope::UnwrapKey(locked.file, length - HideHeaderSize - envelopeSize,
                                    envelopeSize, password.text(), SealedBlockTransform());
    if (!envelope) {
        auto error = envelope.error();
        error.path = path;
        error.sealedBlock = error.kind == ErrorKind::NotFound;
        return std::unexpected(std::move(error));
    }
    if (auto read = envelope->readMetadata(locked.file); !read) {
        auto error = read.error();
        error.path = path;
        if (damaged == DamagedSealedBlock::Refuse) {
            return std::unexpected(std::move(error));
        }
        // The password is proven: the key unwrapped. Only clean may go on.
        HiddenCarrier carrier(path, std::move(locked), SodiumBuffer{},
                              HideHeader{std::string(SealedBlockName), 0, true}, stored,
                              envelopeSize + HideHeaderSize, std::move(*envelope));
        carrier.m_sealedDamage = std::move(error);
        return carrier;
    }
    HideHeader sealedHeader{envelope->secretName(), envelope->secretSize(), true};
    return HiddenCarrier(path, std::move(locked), SodiumBuffer{}, std::move(sealedHeader), stored,
                         envelopeSize + HideHeaderSize, std::move(*envelope));
}

Result<HiddenCarrier> HiddenCarrier::OpenSealedV3(const std::string& path, LockedFile locked,
                                                  const GuardedPassword& password,
                                                  const EngineContext& context,
                                                  DamagedSealedBlock damaged)
{
    auto block = SealedV3Block::Open(locked.file, locked.identity.size, password.text(),
                                     context.testSealingLimits.value_or(sealed::v3::Limits));
    if (!block) {
        auto error = block.error();
        error.path = path;
        return std::unexpected(std::move(error));
    }
    const std::uint64_t blockSize = block->blockSize();
    auto read = block->readMetadata(locked.file);
    if (!read && damaged == DamagedSealedBlock::Refuse) {
        auto error = read.error();
        error.path = path;
        return std::unexpected(std::move(error));
    }
    HideHeader sealedHeader = read ? HideHeader{block->secretName(), block->secretSize(), true}
                                   : HideHeader{std::string(SealedBlockName), 0, true};
    HiddenCarrier carrier(path, std::move(locked), SodiumBuffer{}, std::move(sealedHeader), {},
                          blockSize, std::nullopt);
    carrier.m_sealedV3 = std::move(*block);
    if (!read) {
        // The password is proven: the record opened. Only clean may go on.
        auto error = read.error();
        error.path = path;
        carrier.m_sealedDamage = std::move(error);
    }
    return carrier;
}

HiddenCarrier::HiddenCarrier(std::string path, LockedFile file, SodiumBuffer key, HideHeader header,
                             HideHeaderBytes storedHeader, std::uint64_t blockSize,
                             std::optional<UnlockedEnvelope> envelope)
    : m_path(std::move(path))
    , m_file(std::move(file))
    , m_key(std::move(key))
    , m_header(std::move(header))
    , m_storedHeader(storedHeader)
    , m_blockSize(blockSize)
    , m_envelope(std::move(envelope))
{}

std::uint64_t HiddenCarrier::bodySize() const
{
    return m_file.identity.size - m_blockSize;
}

std::optional<SealingLimits> HiddenCarrier::sealingLimits() const
{
    if (m_sealedV3) {
        return m_sealedV3->limits();
    }
    if (!m_envelope) {
        return std::nullopt;
    }
    return m_envelope->limits();
}

Status HiddenCarrier::verifyIntegrity(const EngineContext& context) const
{
    if (m_sealedDamage) {
        return std::unexpected(*m_sealedDamage);
    }
    if (!m_envelope && !m_sealedV3) {
        return {};
    }
    OperationContext operation(context);
    if (auto verified = m_sealedV3 ? m_sealedV3->verify(m_file.file, operation)
                                   : m_envelope->verify(m_file.file, operation);
        !verified) {
        auto error = verified.error();
        error.path = m_path;
        return std::unexpected(std::move(error));
    }
    return {};
}

Status HiddenCarrier::writeExtracted(PosixFile& output, OperationContext& operation) const
{
    if (m_sealedDamage) {
        return std::unexpected(*m_sealedDamage);
    }
    if (m_sealedV3) {
        return m_sealedV3->writeSecret(m_file.file, output, operation);
    }
    if (m_envelope) {
        return m_envelope->writeSecret(m_file.file, output, operation);
    }
    const RepeatingKeyXor cipher(m_key.view());
    return CopyThroughBuffer(m_file.file, bodySize(), m_header.secretSize, output, operation,
                             [&cipher](std::span<char> block, std::uint64_t position) {
                                 cipher.apply(block, position);
                             });
}

Status HiddenCarrier::writeRekeyedBlock(const GuardedPassword& newPassword, PosixFile& output,
                                        const EngineContext& context,
                                        OperationContext& operation) const
{
    if (m_sealedDamage) {
        return std::unexpected(*m_sealedDamage);
    }
    // Sealed anew, always in version 3: whoever knew the old password or kept the old
    // file learns nothing of the new one.
    SealedV3Options options;
    options.limits = context.testSealingLimits.value_or(sealed::v3::Limits);
    if (m_sealedV3 || m_envelope) {
        auto resealed = m_sealedV3 ? m_sealedV3->reseal(m_file.file, newPassword.text(), options,
                                                        output, operation)
                                   : ResealEnvelopeV3(*m_envelope, m_file.file, newPassword.text(),
                                                      options, output, operation);
        if (!resealed) {
            auto error = resealed.error();
            error.path = m_path;
            return std::unexpected(std::move(error));
        }
        return {};
    }
    // Deciphered and enciphered again block by block: the plain bytes stay in memory.
    const auto newKey = GuardedPasswordScramble(newPassword);
    if (!newKey) {
        return std::unexpected(newKey.error());
    }
    const RepeatingKeyXor oldCipher(m_key.view());
    const RepeatingKeyXor newCipher(newKey->view());
    if (auto rekeyed =
            CopyThroughBuffer(m_file.file, bodySize(), m_header.secretSize, output, operation,
                              [&](std::span<char> block, std::uint64_t position) {
                                  oldCipher.apply(block, position);
                                  newCipher.apply(block, position);
                              });
        !rekeyed) {
        return rekeyed;
    }
    HideHeaderBytes header = m_storedHeader;
    oldCipher.apply(header, 0);
    newCipher.apply(header, 0);
    return output.write(header, operation);
}

Status HiddenCarrier::checkUsable() const
{
    if (m_replaced) {
        return std::unexpected(EngineError{ErrorKind::Refused, m_path,
                                           "the file was already changed by this operation"});
    }
    return CheckUnchanged(m_file, m_path);
}

Status HiddenCarrier::refuseOtherNames() const
{
    if (m_file.identity.links > 1) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, m_path,
                        "the file has other names (hard links), which would keep the hidden data"});
    }
    return {};
}

Result<std::string> HiddenCarrier::extract(const EngineContext& context)
{
    // The name becomes a file name beside the carrier: it must not lead anywhere else.
    if (const auto problem = SecretNameProblem(m_header.secretName); !problem.empty()) {
        return std::unexpected(
            EngineError{ErrorKind::Damaged, m_path, "stored " + std::string(problem)});
    }
    // A link in the carrier's folder must not lead the plain secret anywhere else: it
    // is replaced, not followed.
    return extractInto(UnhiddenFilePath(m_path, m_header.secretName), AtomicReplace::Links::Replace,
                       context);
}

Result<std::string> HiddenCarrier::extractTo(const std::string& destination,
                                             const EngineContext& context)
{
    return extractInto(destination, AtomicReplace::Links::Follow, context);
}

Result<std::string> HiddenCarrier::extractInto(const std::string& destination,
                                               AtomicReplace::Links links,
                                               const EngineContext& context)
{
    OperationContext operation(context);
    if (auto usable = checkUsable(); !usable) {
        return std::unexpected(usable.error());
    }
    if (NamesFile(destination, m_file.identity)) {
        return std::unexpected(EngineError{ErrorKind::Refused, m_path,
                                           "the hidden file would replace the carrier itself",
                                           "Cannot unhide"});
    }
    auto unhidden = AtomicReplace::Begin(destination, UnhiddenFileMode, links);
    if (!unhidden) {
        return std::unexpected(unhidden.error());
    }
    // A killed earlier run may have left the plain secret there under a temporary name;
    // the new file is locked, so the sweep passes it by.
    SweepTemporaryFilesBeside(unhidden->resolvedDestination());
    if (auto written = writeExtracted(unhidden->file(), operation); !written) {
        return std::unexpected(written.error());
    }
    if (auto usable = checkUsable(); !usable) {
        return std::unexpected(usable.error());
    }
    if (auto committed = unhidden->commit(context.onTemporaryName); !committed) {
        return std::unexpected(committed.error());
    }
    return destination;
}

Status HiddenCarrier::extractToStream(PosixFile& output, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto usable = checkUsable(); !usable) {
        return usable;
    }
    return writeExtracted(output, operation);
}

Status HiddenCarrier::rekey(const GuardedPassword& newPassword, const EngineContext& context)
{
    if (auto keyGiven = RequireKey(newPassword.text(), m_path); !keyGiven) {
        return keyGiven;
    }
    return replaceCarrier(context, [&](PosixFile& output, OperationContext& operation) {
        return writeRekeyedBlock(newPassword, output, context, operation);
    });
}

Status HiddenCarrier::clean(const EngineContext& context)
{
    if (auto usable = checkUsable(); !usable) {
        return usable;
    }
    auto writable = OpenForWritingInPlace(m_file, m_path);
    if (!writable) {
        return std::unexpected(writable.error());
    }
    if (!*writable) {
        // A file the process may not write, in a folder where it may replace it.
        return replaceCarrier(context, [](PosixFile&, OperationContext&) { return Status{}; });
    }
    // The cut is one step with no blocks: the last moment a stop can still be heeded.
    if (auto going = OperationContext(context).checkStop(); !going) {
        return going;
    }
    return cutInPlace(**writable);
}

// The hidden block is the file's tail: cutting it off is one change of the file's
// length, which a crash leaves done or not done, and copies nothing. The file keeps
// its inode, so its owner, mode and every other name see the cleaned carrier.
Status HiddenCarrier::cutInPlace(PosixFile& writable)
{
    if (auto cut = writable.truncate(bodySize()); !cut) {
        return cut;
    }
    m_replaced = true;
    if (auto synced = writable.sync(); !synced) {
        return synced;
    }
    return writable.close();
}

Status HiddenCarrier::replaceCarrier(
    const EngineContext& context,
    const std::function<Status(PosixFile&, OperationContext&)>& writeBlock)
{
    OperationContext operation(context);
    if (auto usable = checkUsable(); !usable) {
        return usable;
    }
    if (auto single = refuseOtherNames(); !single) {
        return single;
    }
    auto carrier = AtomicReplace::Begin(m_path);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    if (auto copied = CopyRange(m_file.file, 0, bodySize(), carrier->file(), operation); !copied) {
        return copied;
    }
    if (auto written = writeBlock(carrier->file(), operation); !written) {
        return written;
    }
    // The carrier must still be the file the header was read from when it is replaced.
    if (auto usable = checkUsable(); !usable) {
        return usable;
    }
    if (auto committed = carrier->commit(context.onTemporaryName); !committed) {
        return committed;
    }
    m_replaced = true;
    return {};
}

std::string UnhiddenFilePath(const std::string& carrierPath, std::string_view secretName)
{
    const auto slash = carrierPath.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : carrierPath.substr(0, slash + 1);
    return folder + "!" + std::string(secretName);
}

} // namespace zorvane
