// SPDX-License-Identifier: MIT
#include "engine/zorvane/EmbeddedCarrier.h"

#include "engine/embed/EmbeddedFormat.h"
#include "engine/embed/SampleCarrier.h"
#include "engine/format/SealedVersion3Layout.h"
#include "engine/io/AtomicReplace.h"
#include "engine/io/LockedFile.h"
#include "engine/zorvane/LeftoverSweep.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/SodiumBuffer.h"
#include "engine/zorvane/TargetNames.h"

#include <optional>
#include <sys/stat.h>

namespace zorvane {

namespace {

constexpr mode_t UnhiddenFileMode = 0600;

Result<unsigned> CodeWidth(double payload, const std::string& path)
{
    const auto width = embed::CodeWidthFor(payload);
    if (!width) {
        return std::unexpected(EngineError{ErrorKind::Refused, path,
                                           "the payload must lie between 0.1 and 0.5 bits per "
                                           "sample",
                                           "Cannot embed in"});
    }
    return *width;
}

Result<std::unique_ptr<SampleCarrier>> ReadCarrier(const PosixFile& file)
{
    auto bytes = ReadWholeCarrier(file);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    return OpenSampleCarrier(std::move(*bytes), file.displayPath());
}

EngineError WithPath(EngineError error, const std::string& path)
{
    if (error.path.empty()) {
        error.path = path;
    }
    return error;
}

bool NamesFile(const std::string& path, const FileIdentity& file)
{
    struct stat status
    {};
    return ::stat(path.c_str(), &status) == 0 && FileIdentity::Of(status).isSameFile(file);
}

// Writes `carrier` over `destination` atomically, once `locked` is as it was.
Status ReplaceWith(const SampleCarrier& carrier, const std::string& destination,
                   const std::vector<const LockedFile*>& locked,
                   const std::vector<std::string>& lockedPaths, const EngineContext& context)
{
    auto target = AtomicReplace::Begin(destination);
    if (!target) {
        return std::unexpected(target.error());
    }
    if (auto written = carrier.writeTo(target->file()); !written) {
        return std::unexpected(WithPath(written.error(), destination));
    }
    for (std::size_t i = 0; i < locked.size(); ++i) {
        if (auto unchanged = CheckUnchanged(*locked[i], lockedPaths[i]); !unchanged) {
            return unchanged;
        }
    }
    if (context.stopRequested && context.stopRequested->load()) {
        return std::unexpected(EngineError{ErrorKind::Stopped, destination, "stopped"});
    }
    return target->commit();
}

std::string CapacityText(std::uint64_t capacity)
{
    return "the carrier takes at most " + std::to_string(capacity) +
           " bytes of secret and name together";
}

} // namespace

class EmbeddedCarrierState
{
public:
    std::string path;
    LockedFile locked;
    std::unique_ptr<SampleCarrier> samples;
    embed::EmbeddedSecretBytes secret;
    HiddenSecretInfo info;
    bool replaced = false;

    [[nodiscard]] Status checkUsable() const
    {
        if (replaced) {
            return std::unexpected(EngineError{ErrorKind::Refused, path,
                                               "the carrier was replaced by an earlier step"});
        }
        return CheckUnchanged(locked, path);
    }
};

Result<std::uint64_t> EmbeddingCapacity(const std::string& carrierPath, double payload)
{
    const auto width = CodeWidth(payload, carrierPath);
    if (!width) {
        return std::unexpected(width.error());
    }
    auto file = PosixFile::OpenForReading(carrierPath, PosixFile::Links::Follow);
    if (!file) {
        return std::unexpected(file.error());
    }
    const auto carrier = ReadCarrier(*file);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    return embed::SecretCapacity((*carrier)->values().size(), *width);
}

Status EmbedSecret(SecretToHide& secret, const std::string& carrierPath,
                   const std::string& targetPath, const GuardedPassword& password,
                   const EngineContext& context, double payload)
{
    const auto width = CodeWidth(payload, carrierPath);
    if (!width) {
        return std::unexpected(width.error());
    }
    auto carrierLock = OpenLocked(carrierPath, context.lockWait);
    if (!carrierLock) {
        return std::unexpected(carrierLock.error());
    }
    auto carrier = ReadCarrier(carrierLock->file);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    const std::uint64_t capacity = embed::SecretCapacity((*carrier)->values().size(), *width);
    if (secret.input.size + secret.name.size() > capacity) {
        return std::unexpected(EngineError{ErrorKind::Refused, carrierPath,
                                           "the secret does not fit: " + CapacityText(capacity),
                                           "Cannot embed in"});
    }
    // The target, when it exists and is another file, is locked as the carrier is.
    std::optional<LockedFile> targetLock;
    struct stat status
    {};
    if (::stat(targetPath.c_str(), &status) == 0 &&
        !FileIdentity::Of(status).isSameFile(carrierLock->identity)) {
        auto locked = OpenLocked(targetPath, context.lockWait);
        if (!locked) {
            return std::unexpected(locked.error());
        }
        targetLock.emplace(std::move(*locked));
    }
    SodiumBuffer plain(static_cast<std::size_t>(secret.input.size));
    if (secret.input.size > 0) {
        if (!plain.valid()) {
            return std::unexpected(EngineError{ErrorKind::Refused, secret.input.file.displayPath(),
                                               "not enough memory for the secret"});
        }
        if (auto read = secret.input.file.readAt(0, plain.span()); !read) {
            return read;
        }
    }
    if (auto embedded = embed::EmbedSealedSecret(**carrier, secret.name, plain.view(),
                                                 password.text(), *width, sealed::v3::Limits);
        !embedded) {
        return std::unexpected(WithPath(embedded.error(), carrierPath));
    }
    std::vector<const LockedFile*> locked{&*carrierLock};
    std::vector<std::string> lockedPaths{carrierPath};
    if (targetLock) {
        locked.push_back(&*targetLock);
        lockedPaths.push_back(targetPath);
    }
    return ReplaceWith(**carrier, targetPath, locked, lockedPaths, context);
}

Result<EmbeddedCarrier> EmbeddedCarrier::Open(const std::string& path,
                                              const GuardedPassword& password,
                                              const EngineContext& context)
{
    auto locked = OpenLocked(path, context.lockWait);
    if (!locked) {
        return std::unexpected(locked.error());
    }
    auto carrier = ReadCarrier(locked->file);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    const EngineError notFound{ErrorKind::NotFound, path,
                               "no hidden information, or the password is wrong"};
    // No password shorter than the sealed rule's was ever set on an embedded secret:
    // such a one is answered at once, without a derivation.
    if (!IsValidNewPasswordLength(password.text(), NewPasswordRule::Sealed)) {
        return std::unexpected(notFound);
    }
    auto found = embed::ExtractSealedSecret(**carrier, password.text(), sealed::v3::Limits);
    if (!found) {
        return std::unexpected(WithPath(found.error(), path));
    }
    auto state = std::make_unique<EmbeddedCarrierState>(EmbeddedCarrierState{
        path, std::move(*locked), std::move(*carrier), std::move(*found), {}, false});
    state->info =
        HiddenSecretInfo{state->secret.name, state->secret.secret.size(), true, sealed::v3::Limits};
    return EmbeddedCarrier(std::move(state));
}

EmbeddedCarrier::EmbeddedCarrier(std::unique_ptr<EmbeddedCarrierState> state)
    : m_state(std::move(state))
{}

EmbeddedCarrier::EmbeddedCarrier(EmbeddedCarrier&& other) noexcept = default;
EmbeddedCarrier& EmbeddedCarrier::operator=(EmbeddedCarrier&& other) noexcept = default;
EmbeddedCarrier::~EmbeddedCarrier() = default;

const HiddenSecretInfo& EmbeddedCarrier::info() const
{
    return m_state->info;
}

const std::string& EmbeddedCarrier::path() const
{
    return m_state->path;
}

double EmbeddedCarrier::payload() const
{
    return 1.0 / m_state->secret.codeWidth;
}

namespace {

Result<std::string> UnhideInto(const EmbeddedCarrierState& state, const std::string& destination,
                               AtomicReplace::Links links)
{
    if (auto usable = state.checkUsable(); !usable) {
        return std::unexpected(usable.error());
    }
    if (NamesFile(destination, state.locked.identity)) {
        return std::unexpected(EngineError{ErrorKind::Refused, state.path,
                                           "the hidden file would replace the carrier itself",
                                           "Cannot unhide"});
    }
    auto unhidden = AtomicReplace::Begin(destination, UnhiddenFileMode, links);
    if (!unhidden) {
        return std::unexpected(unhidden.error());
    }
    SweepTemporaryFilesBeside(unhidden->resolvedDestination());
    if (auto written = unhidden->file().write(state.secret.secret.view()); !written) {
        return std::unexpected(written.error());
    }
    if (auto committed = unhidden->commit(); !committed) {
        return std::unexpected(committed.error());
    }
    return destination;
}

} // namespace

Result<std::string> EmbeddedCarrier::unhide(const EngineContext&)
{
    // A link in the carrier's folder must not lead the plain secret anywhere else: it
    // is replaced, not followed.
    return UnhideInto(*m_state, UnhiddenFilePath(m_state->path, m_state->info.secretName),
                      AtomicReplace::Links::Replace);
}

Result<std::string> EmbeddedCarrier::unhideTo(const std::string& destination, const EngineContext&)
{
    return UnhideInto(*m_state, destination, AtomicReplace::Links::Follow);
}

Status EmbeddedCarrier::unhideToStream(PosixFile& output, const EngineContext&)
{
    if (auto usable = m_state->checkUsable(); !usable) {
        return usable;
    }
    return output.write(m_state->secret.secret.view());
}

Status EmbeddedCarrier::changePassword(const GuardedPassword& newPassword,
                                       const EngineContext& context)
{
    if (auto usable = m_state->checkUsable(); !usable) {
        return usable;
    }
    if (auto embedded = embed::EmbedSealedSecret(*m_state->samples, m_state->secret.name,
                                                 m_state->secret.secret.view(), newPassword.text(),
                                                 m_state->secret.codeWidth, sealed::v3::Limits);
        !embedded) {
        return std::unexpected(WithPath(embedded.error(), m_state->path));
    }
    m_state->replaced = true;
    return ReplaceWith(*m_state->samples, m_state->path, {&m_state->locked}, {m_state->path},
                       context);
}

Status EmbeddedCarrier::clean(const EngineContext& context)
{
    if (auto usable = m_state->checkUsable(); !usable) {
        return usable;
    }
    if (auto erased = embed::EraseEmbeddedSecret(*m_state->samples, m_state->secret.codeWidth);
        !erased) {
        return std::unexpected(WithPath(erased.error(), m_state->path));
    }
    m_state->replaced = true;
    return ReplaceWith(*m_state->samples, m_state->path, {&m_state->locked}, {m_state->path},
                       context);
}

} // namespace zorvane
