// SPDX-License-Identifier: MIT
#include "engine/format/SealedEnvelope.h"
#include "engine/format/SealedVersion3.h"
#include "engine/operations/HideBlocks.h"
#include "engine/operations/HidingTarget.h"
#include "engine/work/OperationContext.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/SecretInput.h"
#include "engine/zorvane/TargetNames.h"

namespace zorvane {

Status CheckSealedName(std::string_view secretName, const std::string& shownPath)
{
    if (const auto problem = SealedNameProblem(secretName); !problem.empty()) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, shownPath, std::string(problem), "Cannot hide"});
    }
    return {};
}

Status WriteSealedTarget(SecretInput& secret, std::string_view secretName,
                         const std::string& carrierPath, const std::string& targetPath,
                         const GuardedPassword& password, const EngineContext& context)
{
    OperationContext operation(context);
    const SealedV3Options options;
    return WriteHidingTarget(carrierPath, targetPath, context, operation,
                             [&](PosixFile& target, OperationContext& targetOperation) {
                                 return SealSecretV3(secret.file, secret.size, secretName,
                                                     password.text(), options, target,
                                                     targetOperation);
                             });
}

} // namespace zorvane
