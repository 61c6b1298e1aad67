// SPDX-License-Identifier: MIT
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/io/BufferedCopy.h"
#include "engine/operations/OpenedCarrier.h"
#include "engine/zorvane/HiddenCarrier.h"

namespace zorvane {

namespace {

// The ordinary block deciphered and enciphered again block by block: the plain bytes
// stay in memory. It keeps its length.
Status WriteRekeyedBlock(const OpenedCarrier& carrier, const OrdinaryBlock& ordinary,
                         const GuardedPassword& newPassword, PosixFile& output,
                         OperationContext& operation)
{
    const auto newKey = GuardedPasswordScramble(newPassword);
    if (!newKey) {
        return std::unexpected(newKey.error());
    }
    const RepeatingKeyXor oldCipher(ordinary.key.view());
    const RepeatingKeyXor newCipher(newKey->view());
    if (auto rekeyed = CopyThroughBuffer(carrier.file().file, carrier.bodySize(),
                                         carrier.info().secretSize, output, operation,
                                         [&](std::span<char> block, std::uint64_t position) {
                                             oldCipher.apply(block, position);
                                             newCipher.apply(block, position);
                                         });
        !rekeyed) {
        return rekeyed;
    }
    HideHeaderBytes header = ordinary.storedHeader;
    oldCipher.apply(header, 0);
    newCipher.apply(header, 0);
    return output.write(header);
}

// The hidden block under the new password, appended to `output`.
Status WriteBlockUnderNewPassword(const OpenedCarrier& carrier, const GuardedPassword& newPassword,
                                  PosixFile& output, OperationContext& operation)
{
    // A sealed block is sealed anew, always in version 3: whoever knew the old password
    // or kept the old file learns nothing of the new one.
    const SealedV3Options options;
    const PosixFile& source = carrier.file().file;
    const auto sealedAnew = [&](const Status& resealed) -> Status {
        if (!resealed) {
            return std::unexpected(carrier.onCarrier(resealed.error()));
        }
        return {};
    };
    return std::visit(
        VisitEach{[&](const OrdinaryBlock& ordinary) {
                      return WriteRekeyedBlock(carrier, ordinary, newPassword, output, operation);
                  },
                  [&](const UnlockedEnvelope& envelope) {
                      return sealedAnew(ResealEnvelopeV3(envelope, source, newPassword.text(),
                                                         options, output, operation));
                  },
                  [&](const SealedV3Block& block) {
                      return sealedAnew(
                          block.reseal(source, newPassword.text(), options, output, operation));
                  }},
        carrier.block());
}

} // namespace

Status HiddenCarrier::changePassword(const GuardedPassword& newPassword,
                                     const EngineContext& context)
{
    if (auto given = RefuseEmptyPassword(newPassword, m_opened->path()); !given) {
        return given;
    }
    return m_opened->replaceCarrier(context, [&](PosixFile& output, OperationContext& operation) {
        return WriteBlockUnderNewPassword(*m_opened, newPassword, output, operation);
    });
}

} // namespace zorvane
