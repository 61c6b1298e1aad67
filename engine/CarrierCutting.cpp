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

Status SplitOffHeader(const PosixFile& carrier, const WorkFile& u4, const WorkFile& m4x,
                      OperationContext& operation)
{
    return SplitIntoWorkFiles(carrier, HideHeaderSize, u4, m4x, operation);
}

Status SplitOffSecret(const WorkFile& u4, std::uint64_t secretSize, const WorkFile& c4,
                      const WorkFile& h4x, OperationContext& operation)
{
    auto withoutHeader = OpenToRead(u4);
    if (!withoutHeader) {
        return std::unexpected(withoutHeader.error());
    }
    return SplitIntoWorkFiles(*withoutHeader, secretSize, c4, h4x, operation);
}

} // namespace zorvane
