// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace zorvane {

class FlowHost;

// Unhide: asks for a file with a hidden block and its password, and writes the
// secret as "!" plus its stored name beside that file.
class UnhideFlow
{
public:
    explicit UnhideFlow(FlowHost& host)
        : m_host(host)
    {}

    // `carrierPath`, when given, is the file to unhide from, and its dialog is skipped.
    void run(const QString& carrierPath = {});

private:
    FlowHost& m_host;
};

} // namespace zorvane
