// SPDX-License-Identifier: MIT
#include "PermissionChecks.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zorvane::test {
namespace {

constexpr unsigned OverrideBit = 1U << CAP_DAC_OVERRIDE; // in the first 32 capabilities

// Sets or clears CAP_DAC_OVERRIDE in the calling thread's effective set; false when
// it was not there to clear, or cannot be raised again.
bool SetOverride(bool raised)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    if ((data[0].effective & OverrideBit) == (raised ? OverrideBit : 0U)) {
        return false;
    }
    data[0].effective =
        raised ? (data[0].effective | OverrideBit) : (data[0].effective & ~OverrideBit);
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionChecks::PermissionChecks()
    : m_dropped(SetOverride(false))
{}

PermissionChecks::~PermissionChecks()
{
    if (m_dropped) {
        SetOverride(true);
    }
}

} // namespace zorvane::test
