// SPDX-License-Identifier: MIT
#pragma once

// The inside of a HiddenCarrier: the locked file and the one kind of block a password
// opened in it. Each operation dispatches on the block's kind once, with std::visit.

#include "engine/format/HideHeader.h"
#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedVersion3.h"
#include "engine/io/LockedFile.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/EngineContext.h"
#include "engine/zorvane/Error.h"
#include "engine/zorvane/HiddenSecretInfo.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace zorvane {

// An ordinary block: the secret and header enciphered with the password's scramble,
// kept in guarded memory.
struct OrdinaryBlock
{
    SodiumBuffer key;
    HideHeaderBytes storedHeader{}; // the last 90 bytes as stored
};

// The three kinds of block: ordinary, a sealed envelope of version 1 or 2, and a
// sealed block of version 3.
using HiddenBlock = std::variant<OrdinaryBlock, UnlockedEnvelope, SealedV3Block>;

// Lets std::visit take one lambda per kind.
template<typename... Visitors>
struct VisitEach : Visitors...
{
    using Visitors::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments.
template<typename... Visitors>
VisitEach(Visitors...) -> VisitEach<Visitors...>;

class OpenedCarrier
{
public:
    OpenedCarrier(std::string path, LockedFile file, HiddenBlock block, HiddenSecretInfo info,
                  std::uint64_t blockSize);

    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] const LockedFile& file() const { return m_file; }
    [[nodiscard]] const HiddenBlock& block() const { return m_block; }
    [[nodiscard]] const HiddenSecretInfo& info() const { return m_info; }
    // Everything before the hidden block.
    [[nodiscard]] std::uint64_t bodySize() const;

    // Refused once replaced, or when the file changed or was replaced by others.
    [[nodiscard]] Status checkUsable() const;
    // A replaced carrier would leave the hidden data under its other names.
    [[nodiscard]] Status refuseOtherNames() const;

    // Replaces the carrier by its body followed by what `writeBlock` writes (nothing for
    // clean), after the same checks for every operation that changes the carrier.
    [[nodiscard]] Status
    replaceCarrier(const EngineContext& context,
                   const std::function<Status(PosixFile&, OperationContext&)>& writeBlock);
    // The carrier was cut or replaced: this object describes it no longer.
    void markReplaced() { m_replaced = true; }

    // The error of a block format, named after the carrier.
    [[nodiscard]] EngineError onCarrier(EngineError error) const;

private:
    std::string m_path;
    LockedFile m_file;
    HiddenBlock m_block;
    HiddenSecretInfo m_info;
    // Bytes of the hidden block at the file's end, header or locator included.
    std::uint64_t m_blockSize = 0;
    bool m_replaced = false;
};

} // namespace zorvane
