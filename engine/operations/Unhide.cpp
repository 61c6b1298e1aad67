// SPDX-License-Identifier: MIT
#include "engine/format/RepeatingKeyXor.h"
#include "engine/format/SecretNameRules.h"
#include "engine/io/AtomicReplace.h"
#include "engine/io/BufferedCopy.h"
#include "engine/operations/OpenedCarrier.h"
#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/LeftoverSweep.h"
#include "engine/zorvane/TargetNames.h"

#include <sys/stat.h>

namespace zorvane {

namespace {

// A new unhidden file holds plain secret bytes: only its owner may read it.
constexpr mode_t UnhiddenFileMode = 0600;

// Both name one file (through links too). A path that does not exist yet is never the
// carrier, which exists.
bool NamesFile(const std::string& path, const FileIdentity& file)
{
    struct stat status
    {};
    return ::stat(path.c_str(), &status) == 0 && FileIdentity::Of(status).isSameFile(file);
}

// Where WriteSecret writes.
enum class SecretOutput
{
    Stream,  // in order, from the output's position on
    NewFile, // a new empty file that takes its name only once all is written
};

// Writes the plain secret, and nothing else, into `output`.
Status WriteSecret(const OpenedCarrier& carrier, PosixFile& output, SecretOutput kind,
                   OperationContext& operation)
{
    const PosixFile& source = carrier.file().file;
    return std::visit(
        VisitEach{[&](const OrdinaryBlock& ordinary) {
                      const RepeatingKeyXor cipher(ordinary.key.view());
                      return CopyThroughBuffer(
                          source, carrier.bodySize(), carrier.info().secretSize, output, operation,
                          [&cipher](std::span<char> block, std::uint64_t position) {
                              cipher.apply(block, position);
                          });
                  },
                  [&](const SealedV3Block& sealed) {
                      // A new file can take its runs of chunks in any order: every core reads,
                      // opens and writes its own, with nothing to wait for.
                      return kind == SecretOutput::NewFile
                                 ? sealed.writeSecretToNewFile(source, output, operation)
                                 : sealed.writeSecret(source, output, operation);
                  },
                  [&](const UnlockedEnvelope& sealed) {
                      return sealed.writeSecret(source, output, operation);
                  }},
        carrier.block());
}

Result<std::string> UnhideInto(OpenedCarrier& carrier, const std::string& destination,
                               AtomicReplace::Links links, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto usable = carrier.checkUsable(); !usable) {
        return std::unexpected(usable.error());
    }
    if (NamesFile(destination, carrier.file().identity)) {
        return std::unexpected(EngineError{ErrorKind::Refused, carrier.path(),
                                           "the hidden file would replace the carrier itself",
                                           "Cannot unhide"});
    }
    auto unhidden = AtomicReplace::Begin(destination, UnhiddenFileMode, links);
    if (!unhidden) {
        return std::unexpected(unhidden.error());
    }
    // A killed earlier run may have left the plain secret there under a temporary name;
    // the new file is locked, so the sweep passes it by.
    SweepTemporaryFilesBeside(unhidden->resolvedDestination());
    if (auto written = WriteSecret(carrier, unhidden->file(), SecretOutput::NewFile, operation);
        !written) {
        return std::unexpected(written.error());
    }
    if (auto usable = carrier.checkUsable(); !usable) {
        return std::unexpected(usable.error());
    }
    if (auto committed = unhidden->commit(); !committed) {
        return std::unexpected(committed.error());
    }
    return destination;
}

} // namespace

Result<std::string> HiddenCarrier::unhide(const EngineContext& context)
{
    const std::string& name = m_opened->info().secretName;
    // The name becomes a file name beside the carrier: it must not lead anywhere else.
    if (const auto problem = SecretNameProblem(name); !problem.empty()) {
        return std::unexpected(
            EngineError{ErrorKind::Damaged, m_opened->path(), "stored " + std::string(problem)});
    }
    // A link in the carrier's folder must not lead the plain secret anywhere else: it
    // is replaced, not followed.
    return UnhideInto(*m_opened, UnhiddenFilePath(m_opened->path(), name),
                      AtomicReplace::Links::Replace, context);
}

Result<std::string> HiddenCarrier::unhideTo(const std::string& destination,
                                            const EngineContext& context)
{
    return UnhideInto(*m_opened, destination, AtomicReplace::Links::Follow, context);
}

Status HiddenCarrier::unhideToStream(PosixFile& output, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto usable = m_opened->checkUsable(); !usable) {
        return usable;
    }
    return WriteSecret(*m_opened, output, SecretOutput::Stream, operation);
}

} // namespace zorvane
