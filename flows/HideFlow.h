// SPDX-License-Identifier: MIT
#pragma once

#include "SealOption.h"

#include <QLatin1String>

namespace zorvane {

class FlowHost;

// Said wherever the window shows that the next hide will seal the secret.
inline constexpr QLatin1String SealedHideNote{"The secret will be sealed with strong encryption."};

// The third step of hiding: asks for the target file and the password, confirms,
// and writes the target (the carrier followed by the hidden secret).
class HideFlow
{
public:
    explicit HideFlow(FlowHost& host, HideFormat format = HideFormat::Ordinary())
        : m_host(host)
        , m_format(format)
    {}

    void run();

private:
    // Leads the user into a missing choice; false when one was missing.
    [[nodiscard]] bool bothFilesChosen();

    FlowHost& m_host;
    HideFormat m_format;
};

} // namespace zorvane
