// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane {

class FlowHost;

// Clean: strips a file's hidden block, so that it holds exactly the carrier's
// bytes from before hiding.
class CleanFlow
{
public:
    explicit CleanFlow(FlowHost& host)
        : m_host(host)
    {}

    void run();

private:
    FlowHost& m_host;
};

} // namespace zorvane
