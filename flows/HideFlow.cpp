// SPDX-License-Identifier: MIT
#include "HideFlow.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "PasswordQuestions.h"
#include "PathText.h"
#include "ReportEngineFailure.h"
#include "SecretSelectionFlow.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/ReadablePassword.h"
#include "engine/zorvane/TargetNames.h"
#include "platform/DialogService.h"
#include "settings/LastFolderRule.h"

namespace zorvane {
namespace {

// What a hide's confirmation and report add for its format: nothing for the ordinary
// one. The only place the flow tells the formats apart.
struct FormatTexts
{
    QString confirmationNote;
    QString hiddenLine;
};

FormatTexts TextsFor(HideFormat format)
{
    if (format.seals()) {
        return {SealedHideNote, QStringLiteral("--sealed with strong encryption")};
    }
    return {};
}

QString ConfirmationText(const QString& secretPath, const QString& carrierPath,
                         const QString& targetPath, HideFormat format)
{
    using pathtext::DisplayPath;
    QStringList lines{
        QStringLiteral("The secret file"),   QStringLiteral("  ") + DisplayPath(secretPath),
        QStringLiteral("will be hidden in"), QStringLiteral("  ") + DisplayPath(carrierPath),
        QStringLiteral("and save as"),       QStringLiteral("  ") + DisplayPath(targetPath)};
    if (const QString note = TextsFor(format).confirmationNote; !note.isEmpty()) {
        lines << note;
    }
    lines << QStringLiteral("Are you sure to do? ");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void HideFlow::run()
{
    m_host.resetStepPictures();
    if (m_host.steps().isBusy()) {
        return;
    }
    if (!bothFilesChosen() ||
        !SecretSelectionFlow(m_host, m_format).secretNameFits(m_host.steps().secretPath())) {
        return;
    }
    const QString secretPath = m_host.steps().secretPath();
    const QString carrierPath = m_host.steps().carrierPath();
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
    const QString chosenTarget = m_host.dialogs().showFileDialog(request);
    if (chosenTarget.isEmpty()) {
        m_host.report(QStringLiteral("--not name a target file"));
        return;
    }
    LastFolderRule::Apply(m_host.settingsFile());
    // The target keeps the carrier's kind, so it still opens in the carrier's viewer.
    const QString targetPath = QString::fromStdString(
        AdjustTargetExtension(chosenTarget.toStdString(), carrierPath.toStdString()));
    m_host.steps().setOperationPath(targetPath);
    m_host.report(QStringLiteral("--target file name   ") + pathtext::BareFileName(targetPath) +
                  QLatin1Char(' '));

    // A carrier that ends in an ordinary block gives its password away: a sealed one must
    // stay clear of it.
    const auto readable = m_format.keepsPasswordReadable()
                              ? std::nullopt
                              : ReadOrdinaryPassword(carrierPath.toStdString());
    const PasswordContext guessersKnow{
        .fileNames = {pathtext::BareFileName(secretPath).toStdString(), carrierName.toStdString(),
                      pathtext::BareFileName(targetPath).toStdString()},
        .readablePassword = readable ? &*readable : nullptr};
    auto password = AskNewPassword(m_host, QStringLiteral("Input Password"),
                                   QStringLiteral("Retype Password"), m_format.newPasswordRule(),
                                   pathtext::BareFileName(targetPath), guessersKnow);
    if (!password) {
        return;
    }

    if (m_host.dialogs().showMessage(
            ConfirmationText(secretPath, carrierPath, targetPath, m_format), MessageButtons::YesNo,
            MessageIcon::Information, flowtexts::MessageTitle) == MessageAnswer::No) {
        m_host.report(QStringLiteral("--Hide process is cancelled by user"));
        return;
    }

    m_host.report(QStringLiteral("--hiding..."));
    OperationScope operation(m_host.steps());
    const auto hidden = RunOffWindow(
        m_host,
        [format = m_format, secret = pathtext::EnginePath(secretPath),
         carrier = pathtext::EnginePath(carrierPath), target = pathtext::EnginePath(targetPath),
         &password = *password, context = m_host.engineContext()]() -> Status {
            auto opened = format.openSecret(secret);
            if (!opened) {
                return std::unexpected(opened.error());
            }
            return format.hide(*opened, carrier, target, password, context);
        });
    operation.stopProgress();
    if (!hidden) {
        // The choices stay, so the user can try again once the cause is mended.
        ReportEngineFailure(m_host, hidden.error());
        return;
    }
    m_host.report(QStringLiteral("--save target file "));
    m_host.report(targetPath);
    if (const QString line = TextsFor(m_format).hiddenLine; !line.isEmpty()) {
        m_host.report(line);
    }
    m_host.report(flowtexts::Done);
    // The next hide starts afresh.
    m_host.steps().forgetAfterHide();
}

bool HideFlow::bothFilesChosen()
{
    if (m_host.steps().secretPath().isEmpty()) {
        static_cast<void>(m_host.dialogs().showMessage(
            QStringLiteral("select the secret file need to be hidden first  "), MessageButtons::Ok,
            MessageIcon::Exclamation, flowtexts::MessageTitle));
        m_host.report(QStringLiteral("--not select the source file"));
        SecretSelectionFlow(m_host, m_format).chooseSecretFile();
        return false;
    }
    if (m_host.steps().carrierPath().isEmpty()) {
        static_cast<void>(m_host.dialogs().showMessage(
            QStringLiteral("select a carrier file first  "), MessageButtons::Ok,
            MessageIcon::Exclamation, flowtexts::MessageTitle));
        m_host.report(QStringLiteral("--not select the carrier file"));
        SecretSelectionFlow(m_host, m_format).chooseCarrierFile();
        return false;
    }
    return true;
}

} // namespace zorvane
