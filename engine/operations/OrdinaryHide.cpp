// SPDX-License-Identifier: MIT
#include "engine/format/HideHeader.h"
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/io/BufferedCopy.h"
#include "engine/operations/HideBlocks.h"
#include "engine/operations/HidingTarget.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/SecretInput.h"
#include "engine/zorvane/TargetNames.h"

namespace zorvane {

Status CheckOrdinaryName(std::string_view secretName, std::uint64_t secretSize,
                         const std::string& shownPath)
{
    if (auto checked = CheckSecretName(secretName, secretSize); !checked) {
        auto error = checked.error();
        error.path = shownPath;
        return std::unexpected(std::move(error));
    }
    return {};
}

Status WriteOrdinaryTarget(SecretInput& secret, std::string_view secretName,
                           const std::string& carrierPath, const std::string& targetPath,
                           const GuardedPassword& password, const EngineContext& context)
{
    OperationContext operation(context);
    // Builds the header, which holds the name the check passed, before any work.
    const auto header = BuildHideHeader(secretName, secret.size);
    if (!header) {
        return std::unexpected(header.error());
    }
    const auto key = GuardedPasswordScramble(password);
    if (!key) {
        return std::unexpected(key.error());
    }
    const RepeatingKeyXor cipher(key->view());
    return WriteHidingTarget(carrierPath, targetPath, context, operation,
                             [&](PosixFile& target, OperationContext& targetOperation) -> Status {
                                 // Exactly the bytes the header announces, so a secret
                                 // that grows meanwhile cannot make the header wrong.
                                 if (auto enciphered = CopyThroughBuffer(
                                         secret.file, 0, secret.size, target, targetOperation,
                                         [&cipher](std::span<char> block, std::uint64_t position) {
                                             cipher.apply(block, position);
                                         });
                                     !enciphered) {
                                     return enciphered;
                                 }
                                 // The header is enciphered from the key's first byte; its plain
                                 // form names the secret and is never written anywhere.
                                 HideHeaderBytes enciphered = *header;
                                 cipher.apply(enciphered, 0);
                                 return target.write(enciphered);
                             });
}

} // namespace zorvane
