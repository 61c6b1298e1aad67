#include "CarrierCutting.h"

#include "HideHeader.h"
#include "OperationInputs.h"
#include "SplicingSteps.h"

namespace zorvane {

namespace {

Status SplitIntoWorkFiles(const PosixFile& source, std::uint64_t n, const WorkFile& head,
                          const WorkFile& tail, OperationContext& operation)
{
    auto headFile = OpenToWrite(head);
    if (!headFile) {
        return std::unexpected(headFile.error());
    }
    auto tailFile = OpenToWrite(tail);
    if (!tailFile) {
        return std::unexpected(tailFile.error());
    }
    if (auto split = SplitFile(source, &*headFile, *tailFile, n, operation); !split) {
        return split;
    }
    if (auto closed = headFile->close(); !closed) {
        return closed;
    }
    return tailFile->close();
}

} // namespace

Result<HeaderCut> CutOffHeader(const PosixFile& carrier, const EngineContext& context,
                               OperationContext& operation)
{
    auto u4 = WorkFile::Create(context, "u4");
    if (!u4) {
        return std::unexpected(u4.error());
    }
    auto m4x = WorkFile::Create(context, "m4x");
    if (!m4x) {
        return std::unexpected(m4x.error());
    }
    if (auto split = SplitIntoWorkFiles(carrier, HideHeaderSize, *u4, *m4x, operation); !split) {
        return std::unexpected(split.error());
    }
    return HeaderCut{std::move(*u4), std::move(*m4x)};
}

Result<WorkFile> CutOffSecret(WorkFile& u4, std::uint64_t secretSize, const WorkFile& c4,
                              const EngineContext& context, OperationContext& operation)
{
    auto h4x = WorkFile::Create(context, "h4x");
    if (!h4x) {
        return std::unexpected(h4x.error());
    }
    {
        auto withoutHeader = OpenToRead(u4);
        if (!withoutHeader) {
            return std::unexpected(withoutHeader.error());
        }
        if (auto split = SplitIntoWorkFiles(*withoutHeader, secretSize, c4, *h4x, operation);
            !split) {
            return std::unexpected(split.error());
        }
    }
    if (auto removed = u4.remove(); !removed) {
        return std::unexpected(removed.error());
    }
    return std::move(*h4x);
}

} // namespace zorvane
