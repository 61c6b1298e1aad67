#pragma once

namespace zorvane {

class FlowHost;

// The first two steps of hiding: choosing the secret file and the carrier file.
// The chosen paths go into the window's secret and carrier paths, whose change handling marks
// the step as done and reports the choice.
class SecretSelectionFlow
{
public:
    explicit SecretSelectionFlow(FlowHost& host)
        : host_(host)
    {}

    // A new secret always clears the chosen carrier.
    void chooseSecretFile();
    // Without a chosen secret, leads the user to the secret step instead.
    void chooseCarrierFile();

private:
    FlowHost& host_;
};

} // namespace zorvane
