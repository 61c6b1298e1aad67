#include "AtomicReplace.h"
#include "BlockStream.h"
#include "LockedFile.h"
#include "OperationContext.h"
#include "OperationInputs.h"
#include "Operations.h"
#include "RangeCopy.h"
#include "RepeatingKeyXor.h"

#include <optional>
#include <sys/stat.h>

namespace zorvane {

namespace {

// The part of the path after its last '/', stored as its raw bytes.
std::string FileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

EngineError NamingSecret(EngineError error, const std::string& secretPath)
{
    if (error.path.empty()) {
        error.path = secretPath;
    }
    return error;
}

struct Stat
{
    bool exists = false;
    FileIdentity identity;
};

Stat StatOf(const std::string& path)
{
    struct stat status
    {};
    if (::stat(path.c_str(), &status) != 0) {
        return {};
    }
    return {true, FileIdentity::Of(status)};
}

// The carrier is read and the target replaced: both are locked, the target only when
// it exists and is not the carrier itself (a second lock on one file would wait for
// the first).
struct LockedInputs
{
    LockedFile carrier;
    std::optional<LockedFile> target;
};

Result<LockedInputs> LockCarrierAndTarget(const std::string& carrierPath,
                                          const std::string& targetPath,
                                          const EngineContext& context)
{
    auto carrier = OpenLocked(carrierPath, context.lockWait);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    LockedInputs inputs{std::move(*carrier), std::nullopt};
    const Stat target = StatOf(targetPath);
    if (!target.exists || target.identity.isSameFile(inputs.carrier.identity)) {
        return inputs;
    }
    auto lockedTarget = OpenLocked(targetPath, context.lockWait);
    if (!lockedTarget) {
        return std::unexpected(lockedTarget.error());
    }
    inputs.target.emplace(std::move(*lockedTarget));
    return inputs;
}

Status CheckInputsUnchanged(const LockedInputs& inputs, const std::string& carrierPath,
                            const std::string& targetPath)
{
    if (auto carrier = CheckUnchanged(inputs.carrier, carrierPath); !carrier) {
        return carrier;
    }
    if (inputs.target) {
        return CheckUnchanged(*inputs.target, targetPath);
    }
    return {};
}

} // namespace

Result<std::uint64_t> CheckSecretForHiding(const std::string& secretPath)
{
    auto secret = OpenInputFile(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    auto secretSize = secret->size();
    if (!secretSize) {
        return secretSize;
    }
    if (auto checked = CheckSecretName(FileNameOf(secretPath), *secretSize); !checked) {
        return std::unexpected(NamingSecret(checked.error(), secretPath));
    }
    return secretSize;
}

Status HideSecret(const std::string& secretPath, const std::string& carrierPath,
                  const std::string& targetPath, std::string_view key, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto keyGiven = RequireKey(key, targetPath); !keyGiven) {
        return keyGiven;
    }
    auto secret = OpenInputFile(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    const auto secretSize = secret->size();
    if (!secretSize) {
        return std::unexpected(secretSize.error());
    }
    const auto header = BuildHideHeader(FileNameOf(secretPath), *secretSize);
    if (!header) {
        return std::unexpected(NamingSecret(header.error(), secretPath));
    }
    auto inputs = LockCarrierAndTarget(carrierPath, targetPath, context);
    if (!inputs) {
        return std::unexpected(inputs.error());
    }
    const PosixFile& carrier = inputs->carrier.file;

    // Carrier and secret are read from files opened before the target is replaced, so
    // the target may be either of them.
    auto target = AtomicReplace::Begin(targetPath);
    if (!target) {
        return std::unexpected(target.error());
    }
    if (auto copied =
            CopyRange(carrier, 0, inputs->carrier.identity.size, target->file(), operation);
        !copied) {
        return copied;
    }
    // Exactly the `secretSize` bytes the header announces, so a secret that grows
    // meanwhile cannot make the header wrong.
    const RepeatingKeyXor cipher(key);
    if (auto enciphered = StreamBlocks(*secret, 0, *secretSize, target->file(), operation,
                                       [&cipher](std::span<char> block, std::uint64_t position) {
                                           cipher.apply(block, position);
                                       });
        !enciphered) {
        return enciphered;
    }
    // The header is enciphered from the key's first byte; its plain form names the
    // secret and is never written anywhere.
    HideHeaderBytes enciphered = *header;
    cipher.apply(enciphered, 0);
    if (auto written = target->file().write(enciphered, operation); !written) {
        return written;
    }
    if (auto unchanged = CheckInputsUnchanged(*inputs, carrierPath, targetPath); !unchanged) {
        return unchanged;
    }
    return target->commit();
}

} // namespace zorvane
