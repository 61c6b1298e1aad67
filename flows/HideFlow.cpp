// SPDX-License-Identifier: MIT
#include "HideFlow.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "PasswordQuestions.h"
#include "PathText.h"
#include "ReportEngineFailure.h"
#include "SecretSelectionFlow.h"
#include "engine/Operations.h"
#include "engine/TargetExtension.h"
#include "platform/DialogService.h"
#include "settings/LastFolderRule.h"

namespace zorvane {
namespace {

QString ConfirmationText(const QString& secretPath, const QString& carrierPath,
                         const QString& targetPath, HideFormat format)
{
    using pathtext::DisplayPath;
    QStringList lines{
        QStringLiteral("The secret file"),   QStringLiteral("  ") + DisplayPath(secretPath),
        QStringLiteral("will be hidden in"), QStringLiteral("  ") + DisplayPath(carrierPath),
        QStringLiteral("and save as"),       QStringLiteral("  ") + DisplayPath(targetPath)};
    if (format == HideFormat::Sealed) {
        lines << SealedHideNote;
    }
    lines << QStringLiteral("Are you sure to do? ");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void HideFlow::run()
{
    host_.resetStepPictures();
    if (host_.steps().isBusy()) {
        return;
    }
    if (!bothFilesChosen() ||
        !SecretSelectionFlow(host_, format_).secretNameFits(host_.steps().secretPath())) {
        return;
    }
    const QString secretPath = host_.steps().secretPath();
    const QString carrierPath = host_.steps().carrierPath();
    const QString carrierName = pathtext::BareFileName(carrierPath);
    const QString carrierExtension =
        QString::fromStdString(std::string(FileNameExtension(carrierPath.toStdString())));

    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.fileName = QLatin1Char('~') + carrierName;
    const QString carrierPattern = QStringLiteral("*.") + carrierExtension;
    request.filters = {{carrierPattern, carrierPattern}};
    request.title = QStringLiteral("select a target filename or type a new filename");
    request.initialFolder = pathtext::FolderPart(carrierPath);
    request.confirmOverwrite = true;
    const QString chosenTarget = host_.dialogs().showFileDialog(request);
    if (chosenTarget.isEmpty()) {
        host_.report(QStringLiteral("--not name a target file"));
        return;
    }
    LastFolderRule::Apply(host_.settingsFile());
    // The target keeps the carrier's kind, so it still opens in the carrier's viewer.
    const QString targetPath = QString::fromStdString(
        AdjustTargetExtension(chosenTarget.toStdString(), carrierPath.toStdString()));
    host_.steps().setOperationPath(targetPath);
    host_.report(QStringLiteral("--target file name   ") + pathtext::BareFileName(targetPath) +
                 QLatin1Char(' '));

    const bool seal = format_ == HideFormat::Sealed;
    const PasswordContext guessersKnow{
        .fileNames = {pathtext::BareFileName(secretPath).toStdString(), carrierName.toStdString(),
                      pathtext::BareFileName(targetPath).toStdString()}};
    auto password =
        AskNewPassword(host_, QStringLiteral("Input Password"), QStringLiteral("Retype Password"),
                       seal ? NewPasswordRule::Sealed : NewPasswordRule::Ordinary,
                       pathtext::BareFileName(targetPath), guessersKnow);
    if (!password) {
        return;
    }

    if (host_.dialogs().showMessage(ConfirmationText(secretPath, carrierPath, targetPath, format_),
                                    MessageButtons::YesNo, MessageIcon::Information,
                                    flowtexts::MessageTitle) == MessageAnswer::No) {
        host_.report(QStringLiteral("--Hide process is cancelled by user"));
        return;
    }

    host_.report(QStringLiteral("--hiding..."));
    OperationScope operation(host_.steps());
    const auto hidden =
        RunOffWindow(host_, [seal, secret = pathtext::EnginePath(secretPath),
                             carrier = pathtext::EnginePath(carrierPath),
                             target = pathtext::EnginePath(targetPath), &password = *password,
                             context = host_.engineContext()] {
            return seal ? HideSealedSecret(secret, carrier, target, password, context)
                        : HideSecret(secret, carrier, target, password, context);
        });
    operation.stopProgress();
    if (!hidden) {
        // The choices stay, so the user can try again once the cause is mended.
        ReportEngineFailure(host_, hidden.error());
        return;
    }
    host_.report(QStringLiteral("--save target file "));
    host_.report(targetPath);
    if (seal) {
        host_.report(QStringLiteral("--sealed with strong encryption"));
    }
    host_.report(flowtexts::Done);
    // The next hide starts afresh.
    host_.steps().forgetAfterHide();
}

bool HideFlow::bothFilesChosen()
{
    if (host_.steps().secretPath().isEmpty()) {
        static_cast<void>(host_.dialogs().showMessage(
            QStringLiteral("select the secret file need to be hidden first  "), MessageButtons::Ok,
            MessageIcon::Exclamation, flowtexts::MessageTitle));
        host_.report(QStringLiteral("--not select the source file"));
        SecretSelectionFlow(host_, format_).chooseSecretFile();
        return false;
    }
    if (host_.steps().carrierPath().isEmpty()) {
        static_cast<void>(host_.dialogs().showMessage(
            QStringLiteral("select a carrier file first  "), MessageButtons::Ok,
            MessageIcon::Exclamation, flowtexts::MessageTitle));
        host_.report(QStringLiteral("--not select the carrier file"));
        SecretSelectionFlow(host_, format_).chooseCarrierFile();
        return false;
    }
    return true;
}

} // namespace zorvane
