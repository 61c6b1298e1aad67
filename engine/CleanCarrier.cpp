#include "AtomicReplace.h"
#include "CarrierCutting.h"
#include "FileSplicing.h"
#include "OperationContext.h"
#include "OperationInputs.h"
#include "Operations.h"
#include "SplicingSteps.h"

namespace zorvane {

namespace {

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
    auto u4 = WorkFile::Create(context, "u4");
    if (!u4) {
        return std::unexpected(u4.error());
    }
    auto m4x = WorkFile::Create(context, "m4x");
    if (!m4x) {
        return std::unexpected(m4x.error());
    }
    if (auto split = SplitOffHeader(*carrier, *u4, *m4x, operation); !split) {
        return split;
    }
    if (auto removed = m4x->remove(); !removed) {
        return removed;
    }
    auto h4x = WorkFile::Create(context, "h4x");
    if (!h4x) {
        return std::unexpected(h4x.error());
    }
    if (auto split = SplitOffSecret(*u4, secretSize, *c4, *h4x, operation); !split) {
        return split;
    }
    if (auto removed = u4->remove(); !removed) {
        return removed;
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
