// SPDX-License-Identifier: MIT
#include "engine/work/OperationContext.h"

#include <algorithm>

namespace zorvane {

std::size_t OperationContext::writableBytes(std::size_t wanted) const
{
    if (!m_writeBudget) {
        return wanted;
    }
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(*m_writeBudget, static_cast<std::uint64_t>(wanted)));
}

void OperationContext::recordWritten(std::size_t bytes)
{
    if (m_writeBudget) {
        *m_writeBudget -= std::min<std::uint64_t>(*m_writeBudget, bytes);
    }
}

Status OperationContext::blockDone() const
{
    if (m_onBlock) {
        m_onBlock();
    }
    return checkStop();
}

Status OperationContext::checkStop() const
{
    if (m_stopRequested != nullptr && m_stopRequested->load()) {
        return std::unexpected(EngineError{ErrorKind::Stopped, {}, {}});
    }
    return {};
}

} // namespace zorvane
