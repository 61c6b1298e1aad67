// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane {

class FlowHost;

// Unhide: asks for a file with a hidden block and its password, and writes the
// secret as "!" plus its stored name beside that file.
class UnhideFlow
{
public:
    explicit UnhideFlow(FlowHost& host)
        : host_(host)
    {}

    void run();

private:
    FlowHost& host_;
};

} // namespace zorvane
