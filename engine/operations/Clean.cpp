// SPDX-License-Identifier: MIT
#include "engine/operations/OpenedCarrier.h"
#include "engine/zorvane/HiddenCarrier.h"

namespace zorvane {

namespace {

// The hidden block is the file's tail: cutting it off is one change of the file's
// length, which a crash leaves done or not done, and copies nothing. The file keeps
// its inode, so its owner, mode and every other name see the cleaned carrier.
Status CutInPlace(OpenedCarrier& carrier, PosixFile& writable)
{
    if (auto cut = writable.truncate(carrier.bodySize()); !cut) {
        return cut;
    }
    carrier.markReplaced();
    if (auto synced = writable.sync(); !synced) {
        return synced;
    }
    return writable.close();
}

} // namespace

Status HiddenCarrier::clean(const EngineContext& context)
{
    if (auto usable = m_opened->checkUsable(); !usable) {
        return usable;
    }
    // The record of a sealed block says where to cut; only a block that verifies whole
    // from there (each chunk at its own place, the last one last) proves that the cut
    // takes the block and nothing of the carrier.
    if (auto intact = verifyIntegrity(context); !intact) {
        return intact;
    }
    auto writable = OpenForWritingInPlace(m_opened->file(), m_opened->path());
    if (!writable) {
        return std::unexpected(writable.error());
    }
    if (!*writable) {
        // A file the process may not write, in a folder where it may replace it.
        return m_opened->replaceCarrier(context,
                                        [](PosixFile&, OperationContext&) { return Status{}; });
    }
    // The cut is one step with no blocks: the last moment a stop can still be heeded.
    if (auto going = OperationContext(context).checkStop(); !going) {
        return going;
    }
    return CutInPlace(*m_opened, **writable);
}

} // namespace zorvane
