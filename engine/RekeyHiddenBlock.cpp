/*
 * Changes the key of a hidden block at the end of a carrier file so that neither the plain header
 * nor the plain secret is written to disk. RekeyHiddenBlock first cuts the header tail into the
 * work file m4x and re-keys it in memory, after checking that it parses and names the expected
 * secret size. It then splits the rest into the carrier body (c4) and the old-key secret (h4x),
 * and re-keys the secret into a new work file. It joins body and new secret into u4, and finally
 * replaces the carrier atomically with u4 followed by m4x. Each work file is removed once it has
 * been consumed, and any failure returns at once.
 */
#include "AtomicReplace.h"
#include "CarrierCutting.h"
#include "FileSplicing.h"
#include "OperationContext.h"
#include "OperationInputs.h"
#include "Operations.h"
#include "PayloadCipher.h"
#include "SplicingSteps.h"

namespace zorvane {

namespace {

// m4x holds the header tail under the old key; afterwards it holds the same header
// under the new key. The plain header exists only in memory, where it is also checked:
// a wrong old key or a changed file must not be re-keyed into garbage.
Status RekeyHeader(const WorkFile& m4x, std::string_view oldKey, std::string_view newKey,
                   std::uint64_t secretSize, std::uint64_t carrierLength,
                   const std::string& carrierPath, OperationContext& operation)
{
    // The inner scope closes the read handle before m4x is reopened for writing.
    HideHeaderBytes header{};
    {
        auto stored = OpenToRead(m4x);
        if (!stored) {
            return std::unexpected(stored.error());
        }
        if (auto read = stored->readAt(0, header); !read) {
            return read;
        }
    }
    // XORing from offset 0 with the old key yields the plain header. Its position in the original
    // carrier is carrierLength - HideHeaderSize, which is what ParseHideHeader is given.
    XorWithKey(header, oldKey, 0);
    const auto parsed = ParseHideHeader(header, carrierLength - HideHeaderSize);
    // A header that fails to parse keeps its own error. One that parses but names a different
    // secret size is reported as damaged. Either way the carrier's path is attached.
    if (!parsed || parsed->secretSize != secretSize) {
        EngineError error =
            parsed ? EngineError{ErrorKind::Damaged, {}, "the hidden file's size has changed"}
                   : parsed.error();
        error.path = carrierPath;
        return std::unexpected(std::move(error));
    }
    // The header now holds plain ^ newKey and only exists this way in memory until it is written
    // back over m4x.
    XorWithKey(header, newKey, 0);

    auto rekeyed = OpenToWrite(m4x);
    if (!rekeyed) {
        return std::unexpected(rekeyed.error());
    }
    if (auto written = rekeyed->write(header, operation); !written) {
        return written;
    }
    // The close result is the status, so a failed flush of the re-keyed header counts as a
    // failure.
    return rekeyed->close();
}

// The secret goes from the old key to the new one in a single pass through memory, so
// its plain bytes never reach the disk.
Status RekeySecret(const WorkFile& oldSecret, std::string_view oldKey, std::string_view newKey,
                   const WorkFile& newSecret, OperationContext& operation)
{
    auto input = OpenToRead(oldSecret);
    if (!input) {
        return std::unexpected(input.error());
    }
    auto output = OpenToWrite(newSecret);
    if (!output) {
        return std::unexpected(output.error());
    }
    // RekeyPayload reads old-key bytes and writes new-key bytes, so the plain secret only passes
    // through memory.
    if (auto rekeyed = RekeyPayload(*input, oldKey, newKey, *output, operation); !rekeyed) {
        return rekeyed;
    }
    return output->close();
}

Status JoinWorkFiles(const WorkFile& first, const WorkFile& second, PosixFile& output,
                     OperationContext& operation)
{
    auto firstFile = OpenToRead(first);
    if (!firstFile) {
        return std::unexpected(firstFile.error());
    }
    auto secondFile = OpenToRead(second);
    if (!secondFile) {
        return std::unexpected(secondFile.error());
    }
    // The first file's bytes are followed by the second's in `output`.
    return JoinFiles(*firstFile, *secondFile, output, operation);
}

// u4 (second): the carrier body followed by the secret under the new key.
Status JoinBodyAndSecret(const WorkFile& c4, const WorkFile& h4x, const WorkFile& u4,
                         OperationContext& operation)
{
    auto output = OpenToWrite(u4);
    if (!output) {
        return std::unexpected(output.error());
    }
    if (auto joined = JoinWorkFiles(c4, h4x, *output, operation); !joined) {
        return joined;
    }
    return output->close();
}

Status ReplaceCarrier(const WorkFile& u4, const WorkFile& m4x, const std::string& carrierPath,
                      OperationContext& operation)
{
    auto carrier = AtomicReplace::Begin(carrierPath);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    // The new carrier becomes body, new-key secret and new-key header in that order. commit is
    // what makes it replace the old carrier.
    if (auto joined = JoinWorkFiles(u4, m4x, carrier->file(), operation); !joined) {
        return joined;
    }
    return carrier->commit();
}

} // namespace

Status RekeyHiddenBlock(const std::string& carrierPath, std::string_view oldKey,
                        std::string_view newKey, std::uint64_t secretSize,
                        const EngineContext& context)
{
    OperationContext operation(context);
    // Both keys are required before the carrier is opened, so an empty key fails with no work file
    // created.
    if (auto keyGiven = RequireKey(oldKey, carrierPath); !keyGiven) {
        return keyGiven;
    }
    if (auto keyGiven = RequireKey(newKey, carrierPath); !keyGiven) {
        return keyGiven;
    }
    auto carrier = OpenHiddenCarrier(carrierPath, secretSize);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    // The length is taken before cutting, because the header's position in the original file is
    // derived from it.
    const auto carrierLength = carrier->size();
    if (!carrierLength) {
        return std::unexpected(carrierLength.error());
    }

    auto cut = CutOffHeader(*carrier, context, operation);
    if (!cut) {
        return std::unexpected(cut.error());
    }
    WorkFile& m4x = cut->m4x;
    // The header is checked and re-keyed before the secret pass, so a wrong old key or a changed
    // size stops the work before the larger secret is processed.
    if (auto rekeyed =
            RekeyHeader(m4x, oldKey, newKey, secretSize, *carrierLength, carrierPath, operation);
        !rekeyed) {
        return rekeyed;
    }

    auto c4 = WorkFile::Create(context, "c4");
    if (!c4) {
        return std::unexpected(c4.error());
    }
    auto h4x = CutOffSecret(cut->u4, secretSize, *c4, context, operation);
    if (!h4x) {
        return std::unexpected(h4x.error());
    }
    auto rekeyedSecret = WorkFile::Create(context, "h4x");
    if (!rekeyedSecret) {
        return std::unexpected(rekeyedSecret.error());
    }
    if (auto rekeyed = RekeySecret(*h4x, oldKey, newKey, *rekeyedSecret, operation); !rekeyed) {
        return rekeyed;
    }
    // The old-key secret is no longer needed once its re-keyed copy is complete.
    if (auto removed = h4x->remove(); !removed) {
        return removed;
    }

    auto joinedBody = WorkFile::Create(context, "u4");
    if (!joinedBody) {
        return std::unexpected(joinedBody.error());
    }
    if (auto joined = JoinBodyAndSecret(*c4, *rekeyedSecret, *joinedBody, operation); !joined) {
        return joined;
    }
    // The body and the re-keyed secret have both been copied into u4, so they are removed before
    // the carrier is replaced.
    for (WorkFile* done : {&*c4, &*rekeyedSecret}) {
        if (auto removed = done->remove(); !removed) {
            return removed;
        }
    }
    if (auto replaced = ReplaceCarrier(*joinedBody, m4x, carrierPath, operation); !replaced) {
        return replaced;
    }
    // These removals run after commit. A failure here is still returned, even though the carrier
    // has already been replaced.
    if (auto removed = m4x.remove(); !removed) {
        return removed;
    }
    return joinedBody->remove();
}

} // namespace zorvane
