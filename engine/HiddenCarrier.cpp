/*
 * Holds one carrier whose hidden block was recognised under a key, and carries out the operations
 * on it. Open locks the file, reads its last HideHeaderSize bytes, deciphers them from position
 * zero and parses them. The object keeps the lock, the key, the parsed header and the stored
 * header bytes. extract, rekey and clean each run checkUsable before starting and again before
 * committing, then stream the needed ranges through AtomicReplace. A successful rekey or clean
 * marks the object replaced, so any later call is refused.
 */
#include "HiddenCarrier.h"

#include "AtomicReplace.h"
#include "BlockStream.h"
#include "OperationContext.h"
#include "OperationInputs.h"
#include "Operations.h"
#include "RangeCopy.h"
#include "RepeatingKeyXor.h"
#include "SecretNameRules.h"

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

Result<HiddenCarrier> HiddenCarrier::Open(const std::string& path, std::string_view key,
                                          const EngineContext& context)
{
    if (auto keyGiven = RequireKey(key, path); !keyGiven) {
        return std::unexpected(keyGiven.error());
    }
    auto locked = OpenLocked(path, context.lockWait);
    if (!locked) {
        return std::unexpected(locked.error());
    }
    // Uses the size recorded in the locked file's identity, the same value bodySize() relies on.
    const std::uint64_t length = locked->identity.size;
    if (length < HideHeaderSize) {
        return std::unexpected(NotFoundError(path));
    }
    HideHeaderBytes stored{};
    // The header occupies the last HideHeaderSize bytes: for a 1000-byte file and a 90-byte
    // header, it is read from offset 910.
    if (auto read = locked->file.readAt(length - HideHeaderSize, stored); !read) {
        return std::unexpected(read.error());
    }
    // stored keeps the enciphered bytes for rekey, which deciphers them again with the old key.
    HideHeaderBytes plain = stored;
    RepeatingKeyXor(key).apply(plain, 0);
    auto header = ParseHideHeader(plain, length - HideHeaderSize);
    if (!header) {
        auto error = header.error();
        error.path = path;
        return std::unexpected(std::move(error));
    }
    return HiddenCarrier(path, std::move(*locked), std::string(key), std::move(*header), stored);
}

HiddenCarrier::HiddenCarrier(std::string path, LockedFile file, std::string key, HideHeader header,
                             HideHeaderBytes storedHeader)
    : m_path(std::move(path))
    , m_file(std::move(file))
    , m_key(std::move(key))
    , m_header(std::move(header))
    , m_storedHeader(storedHeader)
{}

// The file is laid out as body, secret, header: a 1000-byte carrier with a 90-byte header and a
// 300-byte secret has a 610-byte body, and the secret starts at offset 610.
std::uint64_t HiddenCarrier::bodySize() const
{
    return m_file.identity.size - HideHeaderSize - m_header.secretSize;
}

// Refuses once this object has replaced the file, because its lock and identity then describe the
// old contents; otherwise the check is left to CheckUnchanged.
Status HiddenCarrier::checkUsable() const
{
    if (m_replaced) {
        return std::unexpected(EngineError{ErrorKind::Refused, m_path,
                                           "the file was already replaced by this operation"});
    }
    return CheckUnchanged(m_file, m_path);
}

Status HiddenCarrier::refuseOtherNames() const
{
    // The replacement gives new contents to this path only; any other hard link would still name
    // the old data, hidden block included.
    if (m_file.identity.links > 1) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, m_path,
                        "the file has other names (hard links), which would keep the hidden data"});
    }
    return {};
}

Result<std::string> HiddenCarrier::extract(const EngineContext& context)
{
    OperationContext operation(context);
    if (auto usable = checkUsable(); !usable) {
        return std::unexpected(usable.error());
    }
    // The name becomes a file name beside the carrier: it must not lead anywhere else.
    if (const auto problem = SecretNameProblem(m_header.secretName); !problem.empty()) {
        return std::unexpected(
            EngineError{ErrorKind::Damaged, m_path, "stored " + std::string(problem)});
    }
    std::string unhiddenPath = UnhiddenFilePath(m_path, m_header.secretName);
    // Compares against the identity held under the lock, so a link or another path to the carrier
    // is caught too.
    if (NamesFile(unhiddenPath, m_file.identity)) {
        return std::unexpected(EngineError{ErrorKind::Refused, m_path,
                                           "the hidden file would replace the carrier itself",
                                           "Cannot unhide"});
    }
    auto unhidden = AtomicReplace::Begin(unhiddenPath, UnhiddenFileMode);
    if (!unhidden) {
        return std::unexpected(unhidden.error());
    }
    const RepeatingKeyXor cipher(m_key);
    if (auto deciphered =
            StreamBlocks(m_file.file, bodySize(), m_header.secretSize, unhidden->file(), operation,
                         [&cipher](std::span<char> block, std::uint64_t position) {
                             cipher.apply(block, position);
                         });
        !deciphered) {
        return std::unexpected(deciphered.error());
    }
    // Checked again after the long copy, so a carrier that changed meanwhile stops the operation
    // before the unhidden file is committed.
    if (auto usable = checkUsable(); !usable) {
        return std::unexpected(usable.error());
    }
    if (auto committed = unhidden->commit(); !committed) {
        return std::unexpected(committed.error());
    }
    return unhiddenPath;
}

Status HiddenCarrier::rekey(std::string_view newKey, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto keyGiven = RequireKey(newKey, m_path); !keyGiven) {
        return keyGiven;
    }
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
    // The body is copied unchanged; only the secret and the header are enciphered again.
    if (auto copied = CopyRange(m_file.file, 0, bodySize(), carrier->file(), operation); !copied) {
        return copied;
    }
    // Deciphered and enciphered again block by block: the plain bytes stay in memory.
    const RepeatingKeyXor oldCipher(m_key);
    const RepeatingKeyXor newCipher(newKey);
    if (auto rekeyed =
            StreamBlocks(m_file.file, bodySize(), m_header.secretSize, carrier->file(), operation,
                         [&](std::span<char> block, std::uint64_t position) {
                             // XOR with the old key restores the plain byte, and XOR with the new
                             // key enciphers it again, both at the same position.
                             oldCipher.apply(block, position);
                             newCipher.apply(block, position);
                         });
        !rekeyed) {
        return rekeyed;
    }
    // Starts from the stored enciphered header and applies both keys from position zero, as Open
    // did, so that only the enciphered form is written.
    HideHeaderBytes header = m_storedHeader;
    oldCipher.apply(header, 0);
    newCipher.apply(header, 0);
    if (auto written = carrier->file().write(header, operation); !written) {
        return written;
    }
    if (auto usable = checkUsable(); !usable) {
        return usable;
    }
    if (auto committed = carrier->commit(); !committed) {
        return committed;
    }
    // The committed file now holds data under the new key, so this object's key and stored header
    // no longer match it.
    m_replaced = true;
    return {};
}

Status HiddenCarrier::clean(const EngineContext& context)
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
    if (auto usable = checkUsable(); !usable) {
        return usable;
    }
    if (auto committed = carrier->commit(); !committed) {
        return committed;
    }
    m_replaced = true;
    return {};
}

} // namespace zorvane
