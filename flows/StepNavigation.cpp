#include "StepNavigation.h"

#include "FlowHost.h"
#include "PathText.h"

namespace zorvane {

void StepNavigation::back()
{
    if (!host_.strCFileName().isEmpty()) {
        host_.setSavedCarrierPath(host_.strCFileName());
        host_.setStrCFileName(QString());
    } else if (!host_.strHFileName().isEmpty()) {
        host_.setSavedSecretPath(host_.strHFileName());
        host_.setStrHFileName(QString());
        // After the change handling, which makes Back available again.
        host_.setBackAvailable(false);
    }
    host_.setNextAvailable(true);
}

void StepNavigation::next()
{
    if (host_.strHFileName().isEmpty() && !host_.savedSecretPath().isEmpty()) {
        host_.setStrHFileName(host_.savedSecretPath());
        host_.setSavedSecretPath(QString());
    } else if (host_.strCFileName().isEmpty() && !host_.savedCarrierPath().isEmpty()) {
        host_.setStrCFileName(host_.savedCarrierPath());
        host_.setSavedCarrierPath(QString());
        host_.setNextAvailable(false);
    }
}

void StepNavigation::secretPathChanged()
{
    const QString secretPath = host_.strHFileName();
    host_.setSecretMarker(!secretPath.isEmpty());
    if (!secretPath.isEmpty()) {
        host_.Display_stateList(QStringLiteral("--select the source file   ") +
                                pathtext::BareFileName(secretPath) + QLatin1Char(' '));
    }
    host_.setBackAvailable(true);
    if (nothingChosenOrSaved()) {
        host_.setNextAvailable(false);
        host_.setBackAvailable(false);
    }
}

void StepNavigation::carrierPathChanged()
{
    const QString carrierPath = host_.strCFileName();
    host_.setCarrierMarker(!carrierPath.isEmpty());
    if (!carrierPath.isEmpty()) {
        host_.Display_stateList(QStringLiteral("--select a carrier file   ") +
                                pathtext::BareFileName(carrierPath) + QLatin1Char(' '));
    }
    if (carrierPath.isEmpty() && !host_.savedCarrierPath().isEmpty()) {
        host_.setNextAvailable(true);
    }
    if (nothingChosenOrSaved()) {
        host_.setNextAvailable(false);
        host_.setBackAvailable(false);
    }
}

bool StepNavigation::nothingChosenOrSaved() const
{
    return host_.savedSecretPath().isEmpty() && host_.savedCarrierPath().isEmpty() &&
           host_.strCFileName().isEmpty() && host_.strHFileName().isEmpty();
}

} // namespace zorvane
