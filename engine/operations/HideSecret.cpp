// SPDX-License-Identifier: MIT
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "engine/io/BufferedCopy.h"
#include "engine/operations/HidingTarget.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/Hide.h"
#include "engine/zorvane/SecretInput.h"

namespace zorvane {

namespace {

EngineError NamingSecret(EngineError error, const std::string& secretPath)
{
    if (error.path.empty()) {
        error.path = secretPath;
    }
    return error;
}

} // namespace

Result<std::uint64_t> CheckSecretForHiding(const std::string& secretPath)
{
    const auto secret = OpenSecretInput(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    if (auto checked = CheckSecretName(FileNameOf(secretPath), secret->size); !checked) {
        return std::unexpected(NamingSecret(checked.error(), secretPath));
    }
    return secret->size;
}

Status HideOpenSecret(SecretInput& secret, std::string_view secretName,
                      const std::string& carrierPath, const std::string& targetPath,
                      const GuardedPassword& password, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto keyGiven = RequireKey(password.text(), targetPath); !keyGiven) {
        return keyGiven;
    }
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
                                 return target.write(enciphered, targetOperation);
                             });
}

Status HideSecret(const std::string& secretPath, const std::string& carrierPath,
                  const std::string& targetPath, const GuardedPassword& password,
                  const EngineContext& context)
{
    if (auto keyGiven = RequireKey(password.text(), targetPath); !keyGiven) {
        return keyGiven;
    }
    auto secret = OpenSecretInput(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    if (auto hidden = HideOpenSecret(*secret, FileNameOf(secretPath), carrierPath, targetPath,
                                     password, context);
        !hidden) {
        return std::unexpected(NamingSecret(hidden.error(), secretPath));
    }
    return {};
}

} // namespace zorvane
