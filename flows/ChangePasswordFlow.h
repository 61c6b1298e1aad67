// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane {

class FlowHost;

// Change password: re-enciphers a file's hidden block from its old password to a
// new one; the file keeps its length and its carrier bytes.
class ChangePasswordFlow
{
public:
    explicit ChangePasswordFlow(FlowHost& host)
        : m_host(host)
    {}

    void run();

private:
    FlowHost& m_host;
};

} // namespace zorvane
