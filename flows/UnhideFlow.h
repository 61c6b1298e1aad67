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
    // Unhiding starts afresh: the hide steps' choices are dropped.
    void forgetHideChoices();

    FlowHost& host_;
};

} // namespace zorvane
