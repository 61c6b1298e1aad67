// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/HiddenSecretInfo.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/PosixFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zorvane {

class OpenedCarrier;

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
    // Opens and locks the carrier (waiting up to context.lockWait for another
    // operation) and deciphers its header with the password's scramble, made in guarded
    // memory and kept there for the ordinary format. When that finds no block, a sealed
    // block of version 1 or 2 is looked for (its outer header is public) and opened with
    // `password`; when there is none either, the key of a block of version 3 is derived
    // from `password` once, which finds one only if the password is right. A password
    // shorter than any sealed block of that version was written under (5 characters for
    // versions 1 and 2, 13 for version 3) derives nothing: the answer comes at once.
    // NotFound when there is no hidden block or the password is wrong; Damaged for a
    // malformed header or a sealed block whose first chunk fails authentication.
    [[nodiscard]] static Result<HiddenCarrier>
    Open(const std::string& path, const GuardedPassword& password, const EngineContext& context);

    HiddenCarrier(HiddenCarrier&& other) noexcept;
    HiddenCarrier& operator=(HiddenCarrier&& other) noexcept;
    ~HiddenCarrier();

    // The hidden secret's name and size, its format and a sealed block's limits.
    [[nodiscard]] const HiddenSecretInfo& info() const;
    // The format a new password writes: a sealed block stays sealed, an ordinary one
    // ordinary.
    [[nodiscard]] HideFormat format() const;
    [[nodiscard]] const std::string& path() const;
    // Bytes of the whole carrier.
    [[nodiscard]] std::uint64_t size() const;

    // Authenticates every chunk of a sealed block and writes nothing; Damaged when one
    // fails. The ordinary format has nothing to check: always fine.
    [[nodiscard]] Status verifyIntegrity(const EngineContext& context) const;

    // Deciphers the hidden secret into UnhiddenFilePath(path(), name) (TargetNames.h), replacing a
    // file of that name atomically (a new one is private to the user; a symbolic link
    // there is replaced, not followed), and returns that path. Only the hidden secret
    // is read. Refuses to replace the carrier itself.
    [[nodiscard]] Result<std::string> unhide(const EngineContext& context);
    // The same into `destination`, a path the user chose (a link there is followed).
    [[nodiscard]] Result<std::string> unhideTo(const std::string& destination,
                                               const EngineContext& context);
    // The same into an open stream such as standard output, which gets nothing else;
    // its errors name it as `output` does.
    [[nodiscard]] Status unhideToStream(PosixFile& output, const EngineContext& context);

    // Re-enciphers the hidden secret and header under `newPassword`; the carrier is
    // replaced atomically. The ordinary format keeps its length. A sealed block is
    // sealed anew in version 3, with a fresh file key, salt and nonces, at the limits
    // that version fixes; nothing is replaced unless every old chunk authenticates.
    [[nodiscard]] Status changePassword(const GuardedPassword& newPassword,
                                        const EngineContext& context);

    // Strips the hidden block, leaving exactly the carrier's bytes from before hiding.
    // A sealed block is cut only once every chunk of it verified where it stands, so
    // that a block cut, stretched or rearranged never takes carrier bytes with it;
    // Damaged otherwise, and the file is left as it was.
    // The file is cut short in place, so it stays the same file under every name; one
    // the process may not write is replaced instead, as change password replaces it.
    [[nodiscard]] Status clean(const EngineContext& context);

private:
    explicit HiddenCarrier(std::unique_ptr<OpenedCarrier> opened);

    // The open file and its block, in the engine's own types (operations/OpenedCarrier.h).
    std::unique_ptr<OpenedCarrier> m_opened;
};

} // namespace zorvane
