// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane::test {

// Makes the calling thread obey file permissions for as long as the object lives, for
// root too: root's right to write any file (CAP_DAC_OVERRIDE) is dropped from the
// thread's effective capabilities and raised again afterwards. For any other user
// nothing changes. Lets a test show what happens with a read-only file in a writable
// folder whoever runs it.
class PermissionChecks
{
public:
    PermissionChecks();
    ~PermissionChecks();
    PermissionChecks(const PermissionChecks&) = delete;
    PermissionChecks& operator=(const PermissionChecks&) = delete;

private:
    bool m_dropped = false;
};

} // namespace zorvane::test
