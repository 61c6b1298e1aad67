// SPDX-License-Identifier: MIT
#include "engine/work/OperationContext.h"

namespace zorvane {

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
