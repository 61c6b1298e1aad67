// SPDX-License-Identifier: MIT
#include "HeaderStage.h"

#include "FileChoice.h"
#include "FlowHost.h"
#include "FlowTexts.h"
#include "PasswordQuestions.h"
#include "PathText.h"
#include "ReportEngineFailure.h"
#include "platform/DialogService.h"

namespace zorvane {

std::optional<ChosenCarrier> AskForHiddenCarrier(FlowHost& host, const CarrierQuestions& questions)
{
    auto carrierPath = ChooseHiddenCarrier(host, questions.fileTitle, questions.presetPath);
    if (!carrierPath) {
        return std::nullopt;
    }
    host.steps().setOperationPath(*carrierPath);
    auto password =
        AskPassword(host, questions.passwordTitle, pathtext::BareFileName(*carrierPath));
    if (!password) {
        return std::nullopt;
    }
    if (host.dialogs().showMessage(questions.confirmation, MessageButtons::YesNo,
                                   MessageIcon::Information,
                                   flowtexts::MessageTitle) == MessageAnswer::No) {
        host.report(questions.cancelledLine);
        return std::nullopt;
    }
    return ChosenCarrier{std::move(*carrierPath), std::move(*password)};
}

std::optional<HiddenCarrier> ReadHeaderOrReport(FlowHost& host, const QString& carrierPath,
                                                const GuardedPassword& password)
{
    auto header = RunOffWindow(host, [path = pathtext::EnginePath(carrierPath), &password,
                                      context = host.engineContext()] {
        return HiddenCarrier::Open(path, password, context);
    });
    if (header) {
        return std::move(*header);
    }
    if (header.error().kind == ErrorKind::NotFound && header.error().sealedBlock) {
        // The outer header shows the block is there: the password alone is wrong.
        const QString text = pathtext::BareFileName(carrierPath) +
                             QStringLiteral(" is sealed, and the password is wrong");
        host.report(QStringLiteral("--") + text);
        static_cast<void>(host.dialogs().showMessage(
            text, MessageButtons::Ok, MessageIcon::Exclamation, flowtexts::MessageTitle));
        host.steps().stopProgress();
        return std::nullopt;
    }
    if (header.error().kind == ErrorKind::NotFound) {
        host.report(flowtexts::NoHiddenInformationLine1);
        host.report(flowtexts::NoHiddenInformationLine2);
        static_cast<void>(host.dialogs().showMessage(flowtexts::NoHiddenInformation,
                                                     MessageButtons::Ok, MessageIcon::Exclamation,
                                                     flowtexts::MessageTitle));
        host.steps().stopProgress();
        return std::nullopt;
    }
    host.steps().stopProgress();
    ReportEngineFailure(host, header.error());
    return std::nullopt;
}

std::optional<UnlockedCarrier> OpenHiddenCarrier(FlowHost& host, const CarrierQuestions& questions)
{
    auto chosen = AskForHiddenCarrier(host, questions);
    if (!chosen) {
        return std::nullopt;
    }
    if (!questions.startLine.isEmpty()) {
        host.report(questions.startLine);
    }
    auto carrier = ReadHeaderOrReport(host, chosen->path, chosen->password);
    if (!carrier) {
        return std::nullopt;
    }
    return UnlockedCarrier{std::move(chosen->path), std::move(chosen->password),
                           std::move(*carrier)};
}

} // namespace zorvane
