// SPDX-License-Identifier: MIT
#include "StepNavigation.h"

#include "FlowHost.h"
#include "PathText.h"

namespace zorvane {

void StepNavigation::back()
{
    if (!host_.carrierPath().isEmpty()) {
        host_.setSavedCarrierPath(host_.carrierPath());
        host_.setCarrierPath(QString());
    } else if (!host_.secretPath().isEmpty()) {
        host_.setSavedSecretPath(host_.secretPath());
        host_.setSecretPath(QString());
        // After the change handling, which makes Back available again.
        host_.setBackAvailable(false);
    }
    host_.setNextAvailable(true);
}

void StepNavigation::next()
{
    if (host_.secretPath().isEmpty() && !host_.savedSecretPath().isEmpty()) {
        host_.setSecretPath(host_.savedSecretPath());
        host_.setSavedSecretPath(QString());
    } else if (host_.carrierPath().isEmpty() && !host_.savedCarrierPath().isEmpty()) {
        host_.setCarrierPath(host_.savedCarrierPath());
        host_.setSavedCarrierPath(QString());
        host_.setNextAvailable(false);
    }
}

void StepNavigation::secretPathChanged()
{
    const QString secretPath = host_.secretPath();
    host_.setSecretMarker(!secretPath.isEmpty());
    if (!secretPath.isEmpty()) {
        host_.report(QStringLiteral("--select the source file   ") +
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
    const QString carrierPath = host_.carrierPath();
    host_.setCarrierMarker(!carrierPath.isEmpty());
    if (!carrierPath.isEmpty()) {
        host_.report(QStringLiteral("--select a carrier file   ") +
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
           host_.carrierPath().isEmpty() && host_.secretPath().isEmpty();
}

} // namespace zorvane
