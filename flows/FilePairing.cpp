// SPDX-License-Identifier: MIT
#include "FilePairing.h"

#include "FileChoice.h"
#include "PathText.h"

#include <algorithm>

namespace zorvane {
namespace {

QString FirstOf(const QStringList& paths, bool carrierKind, const QString& besides)
{
    const auto found = std::ranges::find_if(paths, [&](const QString& path) {
        return path != besides && IsCarrierKind(path) == carrierKind;
    });
    return found == paths.end() ? QString() : *found;
}

QString FirstBesides(const QStringList& paths, const QString& besides)
{
    const auto found =
        std::ranges::find_if(paths, [&](const QString& path) { return path != besides; });
    return found == paths.end() ? QString() : *found;
}

void TellWhichFilesAreUsed(const QStringList& paths, FilePairing& pairing)
{
    const bool firstTwo = paths.first(2) == QStringList{pairing.secret, pairing.carrier};
    pairing.reportLines << (firstTwo ? QStringLiteral("--only the first two of ")
                                     : QStringLiteral("--only two of ")) +
                               QString::number(paths.size()) + QStringLiteral(" files are used");
    pairing.reportLines << QStringLiteral("--the secret: ") +
                               pathtext::DisplayPath(pathtext::BareFileName(pairing.secret)) +
                               (IsCarrierKind(pairing.secret)
                                    ? QStringLiteral(" (given first)")
                                    : QStringLiteral(" (not a picture or sound)"));
    pairing.reportLines << QStringLiteral("--the carrier: ") +
                               pathtext::DisplayPath(pathtext::BareFileName(pairing.carrier)) +
                               (IsCarrierKind(pairing.carrier)
                                    ? QStringLiteral(" (a picture or sound)")
                                    : QStringLiteral(" (given next)"));
    for (const QString& path : pairing.unused) {
        pairing.reportLines << QStringLiteral("--not used: ") +
                                   pathtext::DisplayPath(pathtext::BareFileName(path));
    }

    QStringList text{QStringLiteral("Zorvane takes two files at a time: the secret and the "
                                    "carrier.\nUsed:")};
    for (const QString& path : {pairing.secret, pairing.carrier}) {
        text << QStringLiteral("  ") + pathtext::DisplayPath(path);
    }
    text << QStringLiteral("Not used:");
    for (const QString& path : pairing.unused) {
        text << QStringLiteral("  ") + pathtext::DisplayPath(path);
    }
    pairing.message = text.join(QLatin1Char('\n'));
}

} // namespace

FilePairing PairFiles(const QStringList& paths)
{
    FilePairing pairing;
    if (paths.size() < 2) {
        pairing.secret = paths.value(0);
        return pairing;
    }
    pairing.secret = FirstOf(paths, false, {});
    if (pairing.secret.isEmpty()) {
        pairing.secret = paths.first();
    }
    pairing.carrier = FirstOf(paths, true, pairing.secret);
    if (pairing.carrier.isEmpty()) {
        pairing.carrier = FirstBesides(paths, pairing.secret);
    }
    bool secretSeen = false;
    bool carrierSeen = false;
    for (const QString& path : paths) {
        // The same file given twice counts once.
        if (path == pairing.secret && !secretSeen) {
            secretSeen = true;
        } else if (path == pairing.carrier && !carrierSeen) {
            carrierSeen = true;
        } else {
            pairing.unused << path;
        }
    }
    if (!pairing.unused.isEmpty() && !pairing.carrier.isEmpty()) {
        TellWhichFilesAreUsed(paths, pairing);
    }
    return pairing;
}

} // namespace zorvane
