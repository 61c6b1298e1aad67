// SPDX-License-Identifier: MIT
#include "engine/zorvane/HideFormat.h"

#include "engine/operations/HideBlocks.h"
#include "engine/zorvane/TargetNames.h"

namespace zorvane {

Status HideFormat::checkName(std::string_view secretName, std::uint64_t secretSize,
                             const std::string& shownPath) const
{
    return m_sealed ? CheckSealedName(secretName, shownPath)
                    : CheckOrdinaryName(secretName, secretSize, shownPath);
}

Result<SecretToHide> HideFormat::openSecret(const std::string& secretPath) const
{
    auto secret = OpenSecretInput(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    std::string name = FileNameOf(secretPath);
    if (auto named = checkName(name, secret->size, secretPath); !named) {
        return std::unexpected(named.error());
    }
    return SecretToHide{std::move(*secret), std::move(name)};
}

Result<SecretToHide> HideFormat::takeSecret(SecretInput secret, std::string secretName) const
{
    if (auto named = checkName(secretName, secret.size, secretName); !named) {
        return std::unexpected(named.error());
    }
    return SecretToHide{std::move(secret), std::move(secretName)};
}

Status HideFormat::hide(SecretToHide& secret, const std::string& carrierPath,
                        const std::string& targetPath, const GuardedPassword& password,
                        const EngineContext& context) const
{
    if (auto given = RefuseEmptyPassword(password, targetPath); !given) {
        return given;
    }
    const auto write = m_sealed ? WriteSealedTarget : WriteOrdinaryTarget;
    return write(secret.input, secret.name, carrierPath, targetPath, password, context);
}

Status HideFormat::hideFile(const std::string& secretPath, const std::string& carrierPath,
                            const std::string& targetPath, const GuardedPassword& password,
                            const EngineContext& context) const
{
    if (auto given = RefuseEmptyPassword(password, targetPath); !given) {
        return given;
    }
    auto secret = openSecret(secretPath);
    if (!secret) {
        return std::unexpected(secret.error());
    }
    if (auto hidden = hide(*secret, carrierPath, targetPath, password, context); !hidden) {
        // A failure that names no file is about the secret being read.
        auto error = hidden.error();
        if (error.path.empty()) {
            error.path = secretPath;
        }
        return std::unexpected(std::move(error));
    }
    return {};
}

} // namespace zorvane
