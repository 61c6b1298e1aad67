#pragma once

namespace zorvane {

class FlowHost;

// The third step of hiding: asks for the target file and the password, confirms,
// and writes the target (the carrier followed by the hidden secret).
class HideFlow
{
public:
    explicit HideFlow(FlowHost& host)
        : host_(host)
    {}

    void run();

private:
    // Leads the user into a missing choice; false when one was missing.
    [[nodiscard]] bool bothFilesChosen();
    // Clears the choices after a completed hide, so the next starts afresh.
    void forgetChoices();

    FlowHost& host_;
};

} // namespace zorvane
