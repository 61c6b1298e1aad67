// SPDX-License-Identifier: MIT
#include "SecretSelectionFlow.h"

#include "FileChoice.h"
#include "FlowHost.h"
#include "FlowTexts.h"
#include "PathText.h"
#include "engine/zorvane/HideFormat.h"
#include "engine/zorvane/TargetNames.h"
#include "platform/DialogService.h"
#include "settings/LastFolderRule.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace zorvane {
namespace {

// A file picked in the dialog makes its folder the current one, and the
// last-folder rule reads it from there; a file that came another way does the same.
void MoveToFolderOf(const QString& path)
{
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

} // namespace

void SecretSelectionFlow::chooseSecretFile()
{
    m_host.resetStepPictures();
    if (m_host.steps().isBusy()) {
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filters = {{flowtexts::AllFilesText, flowtexts::AllFilesPattern}};
    request.title = QStringLiteral("select the secret file need to be hidden");
    request.initialFolder = m_host.initialFolder();
    const QString path = m_host.dialogs().showFileDialog(request);
    if (path.isEmpty()) {
        return;
    }
    acceptSecretFile(path);
}

void SecretSelectionFlow::takeSecretFile(const QString& path)
{
    m_host.resetStepPictures();
    if (m_host.steps().isBusy()) {
        return;
    }
    MoveToFolderOf(path);
    acceptSecretFile(path);
}

void SecretSelectionFlow::acceptSecretFile(const QString& path)
{
    const SizeRule sizeRule{MinSecretSize, QStringLiteral("the secret file is too small  "),
                            flowtexts::FileTooSmallLine};
    const auto secretPath = CheckExistingFile(m_host, path, sizeRule);
    if (!secretPath) {
        return;
    }
    // A name the header cannot hold, or cannot give back, is refused now, before
    // the user has typed a password for it.
    if (!secretCanBeHidden(*secretPath)) {
        return;
    }
    LastFolderRule::Apply(m_host.settingsFile());
    m_host.steps().setSecretPath(*secretPath);
    m_host.steps().setCarrierPath(QString());
    m_host.resetStepPictures();
}

bool SecretSelectionFlow::secretCanBeHidden(const QString& path)
{
    const std::string enginePath = pathtext::EnginePath(path);
    const auto storable = m_format.openSecret(enginePath);
    if (!storable) {
        refuseSecret(storable.error());
    }
    return storable.has_value();
}

bool SecretSelectionFlow::secretNameFits(const QString& path)
{
    // The ordinary header holds the size's digits beside the name: a secret that grew
    // since it was chosen may no longer fit.
    const std::string enginePath = pathtext::EnginePath(path);
    const auto fits = m_format.checkName(
        FileNameOf(enginePath),
        static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(path).size(), 0)), enginePath);
    if (!fits) {
        refuseSecret(fits.error());
    }
    return fits.has_value();
}

void SecretSelectionFlow::refuseSecret(const EngineError& error)
{
    static_cast<void>(m_host.dialogs().showMessage(QString::fromStdString(error.message()),
                                                   MessageButtons::Ok, MessageIcon::Stop,
                                                   flowtexts::MessageTitle));
    m_host.report(QStringLiteral("--the secret file cannot be hidden: ") +
                  QString::fromStdString(error.reason));
}

void SecretSelectionFlow::chooseCarrierFile()
{
    m_host.resetStepPictures();
    if (m_host.steps().isBusy()) {
        return;
    }
    if (refusesCarrierWithoutSecret()) {
        chooseSecretFile();
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filters = {
        {QStringLiteral("*.bmp,*.jpg,*.gif,*.wav"), QStringLiteral("*.bmp;*.jpg;*.gif;*.wav;")}};
    request.title = QStringLiteral("select a carrier file");
    request.initialFolder = pathtext::FolderPart(m_host.steps().secretPath());
    const QString path = m_host.dialogs().showFileDialog(request);
    if (path.isEmpty()) {
        return;
    }
    acceptCarrierFile(path);
}

void SecretSelectionFlow::takeCarrierFile(const QString& path)
{
    m_host.resetStepPictures();
    if (m_host.steps().isBusy() || refusesCarrierWithoutSecret()) {
        return;
    }
    // The dialog offers pictures and sounds only; a file that came another way is
    // held to the same. A name of no file gets the dialog's own checks.
    if (QFileInfo(path).isFile() && !IsCarrierKind(path)) {
        static_cast<void>(m_host.dialogs().showMessage(
            QStringLiteral("The file\n  ") + path +
                QStringLiteral(
                    "\nis not a picture or sound file (.bmp, .jpg or .jpeg, .gif, .wav)"),
            MessageButtons::Ok, MessageIcon::Stop, flowtexts::MessageTitle));
        m_host.report(QStringLiteral("--the carrier file must be a picture or sound file"));
        return;
    }
    MoveToFolderOf(path);
    acceptCarrierFile(path);
}

bool SecretSelectionFlow::refusesCarrierWithoutSecret()
{
    if (!m_host.steps().secretPath().isEmpty()) {
        return false;
    }
    static_cast<void>(m_host.dialogs().showMessage(
        QStringLiteral("select the secret file need to be hidden first"), MessageButtons::Ok,
        MessageIcon::Exclamation, flowtexts::MessageTitle));
    m_host.report(QStringLiteral("--not select the source file"));
    return true;
}

void SecretSelectionFlow::acceptCarrierFile(const QString& path)
{
    const SizeRule sizeRule{MinCarrierSize, flowtexts::CarrierFileTooSmall,
                            QStringLiteral("--the carrier file is too small")};
    const auto carrierPath = CheckExistingFile(m_host, path, sizeRule);
    if (!carrierPath) {
        return;
    }
    LastFolderRule::Apply(m_host.settingsFile());
    m_host.steps().setCarrierPath(*carrierPath);
}

} // namespace zorvane
