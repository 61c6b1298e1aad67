/*
 * Replaces a carrier with its body alone, dropping the hidden block without deciphering it. The
 * carrier is opened with its length checked against secretSize. CutOffHeader splits it into m4x,
 * which is removed at once, and u4. CutOffSecret then splits u4 so that the body lands in work
 * file c4 and the secret piece in h4x. ReplaceCarrier copies c4 over the carrier path, and only
 * then are c4 and h4x removed.
 */
#include "AtomicReplace.h"
#include "CarrierCutting.h"
#include "FileSplicing.h"
#include "OperationContext.h"
#include "OperationInputs.h"
#include "Operations.h"
#include "SplicingSteps.h"

namespace zorvane {

namespace {

// commit() is reached only after the whole body has been copied, so a failed copy returns before
// the carrier is replaced.
Status ReplaceCarrier(const WorkFile& c4, const std::string& carrierPath,
                      OperationContext& operation)
{
    auto body = OpenToRead(c4);
    if (!body) {
        return std::unexpected(body.error());
    }
    auto carrier = AtomicReplace::Begin(carrierPath);
    if (!carrier) {
        return std::unexpected(carrier.error());
    }
    if (auto copied = CopyWholeFile(*body, carrier->file(), operation); !copied) {
        return copied;
    }
    return carrier->commit();
}

} // namespace

// The hidden secret is cut away unread; the carrier body takes the carrier's place.
Status CleanCarrier(const std::string& carrierPath, std::uint64_t secretSize,
                    const EngineContext& context)
{
    OperationContext operation(context);
    auto carrier = OpenHiddenCarrier(carrierPath, secretSize);
    if (!carrier) {
        return std::unexpected(carrier.error());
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
        return removed;
    }
    auto h4x = CutOffSecret(cut->u4, secretSize, *c4, context, operation);
    if (!h4x) {
        return std::unexpected(h4x.error());
    }
    if (auto replaced = ReplaceCarrier(*c4, carrierPath, operation); !replaced) {
        return replaced;
    }
    if (auto removed = c4->remove(); !removed) {
        return removed;
    }
    return h4x->remove();
}

} // namespace zorvane
