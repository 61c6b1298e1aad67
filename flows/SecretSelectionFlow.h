// SPDX-License-Identifier: MIT
#pragma once

#include "SealOption.h"
#include "engine/zorvane/Error.h"

class QString;

namespace zorvane {

class FlowHost;

// The first two steps of hiding: choosing the secret file and the carrier file.
// The chosen paths go into the window's secret and carrier paths, whose change handling marks
// the step as done and reports the choice. The secret's name must fit the header of
// `format`, the format of the next hide: the sealed one holds longer names.
class SecretSelectionFlow
{
public:
    explicit SecretSelectionFlow(FlowHost& host, HideFormat format = HideFormat::Ordinary())
        : m_host(host)
        , m_format(format)
    {}

    // A new secret always clears the chosen carrier.
    void chooseSecretFile();
    // Without a chosen secret, leads the user to the secret step instead.
    void chooseCarrierFile();

    // A file that came without the dialog (dropped, or named on the command line)
    // is taken as if the user had picked it there: the same checks, report lines
    // and current folder. Without a chosen secret a carrier is refused with the
    // carrier step's message, and so is a carrier that is no picture or sound file.
    void takeSecretFile(const QString& path);
    void takeCarrierFile(const QString& path);

    // Whether the chosen secret's name fits the ordinary header when the format is
    // that one; tells the user why not. The hide asks again, since the seal option
    // may have been cleared after a longer name was chosen.
    [[nodiscard]] bool secretNameFits(const QString& path);

private:
    // Whether the secret can be read and its name stored in the format's header;
    // tells the user why not.
    [[nodiscard]] bool secretCanBeHidden(const QString& path);
    void refuseSecret(const EngineError& error);
    [[nodiscard]] bool refusesCarrierWithoutSecret();
    void acceptSecretFile(const QString& path);
    void acceptCarrierFile(const QString& path);

    FlowHost& m_host;
    HideFormat m_format;
};

} // namespace zorvane
