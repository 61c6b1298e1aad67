// SPDX-License-Identifier: MIT
#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedVersion3.h"
#include "engine/operations/HidingTarget.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/Hide.h"
#include "engine/zorvane/SecretInput.h"

namespace zorvane {

namespace {

Status CheckSealedName(std::string_view secretName, const std::string& shownPath)
{
    if (const auto problem = SealedNameProblem(secretName); !problem.empty()) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, shownPath, std::string(problem), "Cannot hide"});
    }
    return {};
}

} // namespace

Result<std::uint64_t> CheckSecretForSealing(const std::string& secretPath)
{
    auto secret = OpenInputFile(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    if (auto named = CheckSealedName(FileNameOf(secretPath), secretPath); !named) {
        return std::unexpected(named.error());
    }
    return secret->size();
}

Status HideOpenSealedSecret(SecretInput& secret, std::string_view secretName,
                            const std::string& carrierPath, const std::string& targetPath,
                            const GuardedPassword& password, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto keyGiven = RequireKey(password.text(), targetPath); !keyGiven) {
        return keyGiven;
    }
    if (auto named = CheckSealedName(secretName, std::string(secretName)); !named) {
        return named;
    }
    SealedV3Options options;
    options.limits = context.testSealingLimits.value_or(sealed::v3::Limits);
    return WriteHidingTarget(carrierPath, targetPath, context, operation,
                             [&](PosixFile& target, OperationContext& targetOperation) {
                                 return SealSecretV3(secret.file, secret.size, secretName,
                                                     password.text(), options, target,
                                                     targetOperation);
                             });
}

Status HideSealedSecret(const std::string& secretPath, const std::string& carrierPath,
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
    if (auto named = CheckSealedName(FileNameOf(secretPath), secretPath); !named) {
        return named;
    }
    return HideOpenSealedSecret(*secret, FileNameOf(secretPath), carrierPath, targetPath, password,
                                context);
}

} // namespace zorvane
