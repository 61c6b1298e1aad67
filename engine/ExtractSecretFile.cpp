/*
 * Extracts a hidden secret into a file beside its carrier, working through path-level steps.
 * ExtractSecretFile first checks the key and the stored name. It opens the carrier with its length
 * checked against header.secretSize, and refuses when the unhidden path already names the carrier.
 * The carrier is then cut through work files, the body piece c4 is dropped, and WriteUnhiddenFile
 * deciphers the remaining piece h4x with PayloadCipher into the unhidden path under AtomicReplace.
 * The path written is returned.
 */
#include "AtomicReplace.h"
#include "CarrierCutting.h"
#include "FileSplicing.h"
#include "OperationContext.h"
#include "OperationInputs.h"
#include "Operations.h"
#include "SecretNameRules.h"
#include "SplicingSteps.h"

#include <sys/stat.h>

namespace zorvane {

namespace {

// Both paths name one file (through links too). A path that does not exist yet is
// never the carrier, which exists.
bool IsSameFile(const std::string& first, const std::string& second)
{
    // st_dev and st_ino together identify a file, and stat follows links, so a link to the carrier
    // matches as well.
    struct stat firstStatus
    {};
    struct stat secondStatus
    {};
    if (::stat(first.c_str(), &firstStatus) != 0 || ::stat(second.c_str(), &secondStatus) != 0) {
        return false;
    }
    return firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

// The output is committed only after PayloadCipher has processed the whole of h4x; any earlier
// failure returns before commit().
Status WriteUnhiddenFile(const WorkFile& h4x, std::string_view key, const std::string& unhiddenPath,
                         OperationContext& operation)
{
    auto enciphered = OpenToRead(h4x);
    if (!enciphered) {
        return std::unexpected(enciphered.error());
    }
    auto unhidden = AtomicReplace::Begin(unhiddenPath);
    if (!unhidden) {
        return std::unexpected(unhidden.error());
    }
    if (auto deciphered = PayloadCipher(*enciphered, key, unhidden->file(), operation);
        !deciphered) {
        return deciphered;
    }
    return unhidden->commit();
}

} // namespace

// Keeps everything up to and including the last slash; a path with no slash gives an empty folder.
// Example: "dir/photo.jpg" with name "a.txt" gives "dir/!a.txt", and "photo.jpg" gives "!a.txt".
std::string UnhiddenFilePath(const std::string& carrierPath, std::string_view secretName)
{
    const auto slash = carrierPath.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : carrierPath.substr(0, slash + 1);
    return folder + "!" + std::string(secretName);
}

Result<std::string> ExtractSecretFile(const std::string& carrierPath, std::string_view key,
                                      const HideHeader& header, const EngineContext& context)
{
    OperationContext operation(context);
    if (auto keyGiven = RequireKey(key, carrierPath); !keyGiven) {
        return std::unexpected(keyGiven.error());
    }
    // The name becomes a file name beside the carrier: it must not lead anywhere else.
    if (const auto problem = SecretNameProblem(header.secretName); !problem.empty()) {
        return std::unexpected(
            EngineError{ErrorKind::Damaged, carrierPath, "stored " + std::string(problem)});
    }
    auto carrier = OpenHiddenCarrier(carrierPath, header.secretSize);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    std::string unhiddenPath = UnhiddenFilePath(carrierPath, header.secretName);
    // Checked before any work file exists, so a refusal leaves nothing to remove.
    if (IsSameFile(unhiddenPath, carrierPath)) {
        return std::unexpected(EngineError{ErrorKind::Refused, carrierPath,
                                           "the hidden file would replace the carrier itself",
                                           "Cannot unhide"});
    }

    auto c4 = WorkFile::Create(context, "c4");
    if (!c4) {
        return std::unexpected(c4.error());
    }
    auto cut = CutOffHeader(*carrier, context, operation);
    if (!cut) {
        return std::unexpected(cut.error());
    }
    if (auto removed = cut->m4x.remove(); !removed) {
        return std::unexpected(removed.error());
    }
    // h4x holds the still-enciphered secret, cut from u4, while c4 receives the carrier body.
    auto h4x = CutOffSecret(cut->u4, header.secretSize, *c4, context, operation);
    if (!h4x) {
        return std::unexpected(h4x.error());
    }
    // The carrier body is not needed for unhiding.
    if (auto removed = c4->remove(); !removed) {
        return std::unexpected(removed.error());
    }
    if (auto written = WriteUnhiddenFile(*h4x, key, unhiddenPath, operation); !written) {
        return std::unexpected(written.error());
    }
    if (auto removed = h4x->remove(); !removed) {
        return std::unexpected(removed.error());
    }
    return unhiddenPath;
}

} // namespace zorvane
