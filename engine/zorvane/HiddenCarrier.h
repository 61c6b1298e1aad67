// SPDX-License-Identifier: MIT
#pragma once

#include "engine/format/HideHeader.h"
#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedVersion3.h"
#include "engine/io/AtomicReplace.h"
#include "engine/io/LockedFile.h"
#include "engine/memory/SodiumBuffer.h"
#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/GuardedPassword.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane {

// Where unhiding writes the secret: the carrier's folder, "/", "!", the stored name.
[[nodiscard]] std::string UnhiddenFilePath(const std::string& carrierPath,
                                           std::string_view secretName);

// A carrier whose hidden block a password opened, held open and locked from the
// header check until the operation on it ends. Unhide, change password and clean all
// read from this one open file, so what they cut is what the header described; and
// before a result replaces or cuts anything, the carrier's path must still name this
// file, unchanged. Each operation changes the carrier at most once; afterwards this
// object describes a file that no longer exists as it was and refuses further work.
//
// Holds no state tied to a thread, so it may be moved to a worker thread that runs the
// operation; EngineContext::onBlock is then called on that thread.
class HiddenCarrier
{
public:
    // What Open does with a sealed block whose password is right but whose first chunk
    // (name and size) fails authentication: refuse it, or open it for clean alone.
    enum class DamagedSealedBlock
    {
        Refuse,
        OpenForClean,
    };

    // Opens and locks the carrier (waiting up to context.lockWait for another
    // operation) and deciphers its header with the password's scramble, made in guarded
    // memory and kept there for the ordinary format. When that finds no block, a sealed
    // block of version 1 or 2 is looked for (its outer header is public) and opened with
    // `password`; when there is none either, the key of a block of version 3 is derived
    // from `password` once, which finds one only if the password is right.
    // NotFound when there is no hidden block or the password is wrong; Damaged for a
    // malformed header or a sealed block that fails authentication.
    [[nodiscard]] static Result<HiddenCarrier>
    Open(const std::string& path, const GuardedPassword& password, const EngineContext& context,
         DamagedSealedBlock damaged = DamagedSealedBlock::Refuse);

    [[nodiscard]] const HideHeader& header() const { return m_header; }
    [[nodiscard]] const std::string& path() const { return m_path; }
    // Bytes of the whole carrier.
    [[nodiscard]] std::uint64_t size() const { return m_file.identity.size; }
    // Argon2id limits of a sealed block; none for the ordinary format.
    [[nodiscard]] std::optional<SealingLimits> sealingLimits() const;

    // Authenticates every chunk of a sealed block and writes nothing; Damaged when one
    // fails. The ordinary format has nothing to check: always fine.
    [[nodiscard]] Status verifyIntegrity(const EngineContext& context) const;

    // Deciphers the hidden secret into UnhiddenFilePath(path(), name), replacing a
    // file of that name atomically (a new one is private to the user; a symbolic link
    // there is replaced, not followed), and returns that path. Only the hidden secret
    // is read. Refuses to replace the carrier itself.
    [[nodiscard]] Result<std::string> extract(const EngineContext& context);
    // The same into `destination`, a path the user chose (a link there is followed).
    [[nodiscard]] Result<std::string> extractTo(const std::string& destination,
                                                const EngineContext& context);
    // The same into an open stream such as standard output, which gets nothing else;
    // its errors name it as `output` does.
    [[nodiscard]] Status extractToStream(PosixFile& output, const EngineContext& context);

    // Re-enciphers the hidden secret and header under `newPassword`; the carrier is
    // replaced atomically. The ordinary format keeps its length. A sealed block is
    // sealed anew in version 3, with a fresh file key, salt and nonces, at the limits
    // that version fixes; nothing is replaced unless every old chunk authenticates.
    [[nodiscard]] Status rekey(const GuardedPassword& newPassword, const EngineContext& context);

    // Strips the hidden block, leaving exactly the carrier's bytes from before hiding.
    // Also a damaged sealed block, once its password unwrapped the key.
    // The file is cut short in place, so it stays the same file under every name; one
    // the process may not write is replaced instead, as change password replaces it.
    [[nodiscard]] Status clean(const EngineContext& context);

private:
    HiddenCarrier(std::string path, LockedFile file, SodiumBuffer key, HideHeader header,
                  HideHeaderBytes storedHeader, std::uint64_t blockSize,
                  std::optional<UnlockedEnvelope> envelope);

    [[nodiscard]] static Result<HiddenCarrier>
    OpenSealed(const std::string& path, LockedFile locked, const GuardedPassword& password,
               const HideHeaderBytes& stored, const EngineContext& context,
               DamagedSealedBlock damaged);
    [[nodiscard]] static Result<HiddenCarrier>
    OpenSealedV3(const std::string& path, LockedFile locked, const GuardedPassword& password,
                 const EngineContext& context, DamagedSealedBlock damaged);
    [[nodiscard]] Result<std::string> extractInto(const std::string& destination,
                                                  AtomicReplace::Links links,
                                                  const EngineContext& context);
    [[nodiscard]] Status writeExtracted(PosixFile& output, OperationContext& operation) const;
    // Replaces the carrier by its body followed by what `writeBlock` writes (nothing for
    // clean), after the same checks for every operation that changes the carrier.
    [[nodiscard]] Status
    replaceCarrier(const EngineContext& context,
                   const std::function<Status(PosixFile&, OperationContext&)>& writeBlock);
    [[nodiscard]] Status cutInPlace(PosixFile& writable);
    [[nodiscard]] Status writeRekeyedBlock(const GuardedPassword& newPassword, PosixFile& output,
                                           const EngineContext& context,
                                           OperationContext& operation) const;

    // Everything before the hidden secret.
    [[nodiscard]] std::uint64_t bodySize() const;
    // Refused once replaced, or when the file changed or was replaced by others.
    [[nodiscard]] Status checkUsable() const;
    // A replaced carrier would leave the hidden data under its other names.
    [[nodiscard]] Status refuseOtherNames() const;

    std::string m_path;
    LockedFile m_file;
    SodiumBuffer m_key; // the ordinary format's scramble; empty for a sealed block
    HideHeader m_header;
    HideHeaderBytes m_storedHeader{}; // the last 90 bytes as stored
    // Bytes of the hidden block at the file's end, header or locator included.
    std::uint64_t m_blockSize = 0;
    std::optional<UnlockedEnvelope> m_envelope; // set for a sealed block of version 1 or 2
    std::optional<SealedV3Block> m_sealedV3;    // set for a sealed block of version 3
    // Why a sealed block opened for clean cannot be read; only clean works then.
    std::optional<EngineError> m_sealedDamage;
    bool m_replaced = false; // the carrier was replaced or cut
};

} // namespace zorvane
