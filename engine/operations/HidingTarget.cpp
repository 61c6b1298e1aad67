// SPDX-License-Identifier: MIT
#include "engine/operations/HidingTarget.h"

#include "engine/io/AtomicReplace.h"
#include "engine/io/LockedFile.h"
#include "engine/io/RangeCopy.h"

#include <optional>
#include <sys/stat.h>

namespace zorvane {

namespace {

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

Status WriteHidingTarget(const std::string& carrierPath, const std::string& targetPath,
                         const EngineContext& context, OperationContext& operation,
                         const HiddenBlockWriter& writeBlock)
{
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
    if (auto written = writeBlock(target->file(), operation); !written) {
        return written;
    }
    if (auto unchanged = CheckInputsUnchanged(*inputs, carrierPath, targetPath); !unchanged) {
        return unchanged;
    }
    return target->commit();
}

} // namespace zorvane
