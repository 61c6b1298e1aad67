// SPDX-License-Identifier: MIT
#include "BlockStream.h"
#include "HideTarget.h"
#include "OperationContext.h"
#include "OperationInputs.h"
#include "Operations.h"
#include "RepeatingKeyXor.h"

namespace zorvane {

namespace {

// Attaches the secret's path only to errors that carry none, so a carrier or target error keeps
// its own path.
EngineError NamingSecret(EngineError error, const std::string& secretPath)
{
    if (error.path.empty()) {
        error.path = secretPath;
    }
    return error;
}

} // namespace

// Nothing is written here; a name error gets the secret's path attached, since it may carry none.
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
                      std::string_view key, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto keyGiven = RequireKey(key, targetPath); !keyGiven) {
        return keyGiven;
    }
    // Built before any file is written, so a name or size that the header cannot hold stops the
    // call with nothing created.
    const auto header = BuildHideHeader(secretName, secret.size);
    if (!header) {
        return std::unexpected(header.error());
    }
    // The same cipher enciphers the secret and then the header, each from key position zero. It is
    // captured by reference and lives until WriteHidingTarget returns.
    const RepeatingKeyXor cipher(key);
    // The callback appends the enciphered secret and then the header, giving the carrier, secret,
    // header layout.
    return WriteHidingTarget(carrierPath, targetPath, context, operation,
                             [&](PosixFile& target, OperationContext& targetOperation) -> Status {
                                 // Exactly the bytes the header announces, so a secret
                                 // that grows meanwhile cannot make the header wrong.
                                 if (auto enciphered = StreamBlocks(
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
                  const std::string& targetPath, std::string_view key, const EngineContext& context)
{
    // The key is checked before the secret is opened, so an empty password opens no file;
    // HideOpenSecret checks it again.
    if (auto keyGiven = RequireKey(key, targetPath); !keyGiven) {
        return keyGiven;
    }
    auto secret = OpenSecretInput(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    if (auto hidden =
            HideOpenSecret(*secret, FileNameOf(secretPath), carrierPath, targetPath, key, context);
        !hidden) {
        // Errors from hiding that carry no path are named after the secret.
        return std::unexpected(NamingSecret(hidden.error(), secretPath));
    }
    return {};
}

} // namespace zorvane
