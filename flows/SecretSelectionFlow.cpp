#include "SecretSelectionFlow.h"

#include "FileChoice.h"
#include "FlowHost.h"
#include "FlowTexts.h"
#include "PathText.h"
#include "engine/Operations.h"
#include "platform/DialogService.h"
#include "settings/LastFolderRule.h"

namespace zorvane {

void SecretSelectionFlow::chooseSecretFile()
{
    host_.resetStepPictures();
    if (host_.isBusy()) {
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = flowtexts::AllFilesFilter;
    request.title = QStringLiteral("select the secret file need to be hidden");
    request.initialFolder = host_.initialFolder();
    request.flags = filedialogflags::HideReadOnly;
    const SizeRule sizeRule{MinSecretSize, QStringLiteral("the secret file is too small  "),
                            flowtexts::FileTooSmallLine};
    const auto secretPath = ChooseExistingFile(host_, request, sizeRule);
    if (!secretPath) {
        return;
    }
    // A name the header cannot hold, or cannot give back, is refused now, before
    // the user has typed a password for it.
    if (const auto storable = CheckSecretForHiding(pathtext::EnginePath(*secretPath)); !storable) {
        static_cast<void>(host_.dialogs().showMessage(
            QString::fromStdString(storable.error().message()), MessageButtons::Ok,
            MessageIcon::Stop, flowtexts::MessageTitle));
        host_.report(QStringLiteral("--the secret file cannot be hidden: ") +
                     QString::fromStdString(storable.error().reason));
        return;
    }
    LastFolderRule::Apply(host_.settingsFile());
    host_.setSecretPath(*secretPath);
    host_.setCarrierPath(QString());
    host_.resetStepPictures();
}

void SecretSelectionFlow::chooseCarrierFile()
{
    host_.resetStepPictures();
    if (host_.isBusy()) {
        return;
    }
    if (host_.secretPath().isEmpty()) {
        static_cast<void>(host_.dialogs().showMessage(
            QStringLiteral("select the secret file need to be hidden first"), MessageButtons::Ok,
            MessageIcon::Exclamation, flowtexts::MessageTitle));
        host_.report(QStringLiteral("--not select the source file"));
        chooseSecretFile();
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = QStringLiteral("*.bmp,*.jpg,*.gif,*.wav|*.bmp;*.jpg;*.gif;*.wav;|");
    request.title = QStringLiteral("select a carrier file");
    request.initialFolder = pathtext::FolderPart(host_.secretPath());
    request.flags = filedialogflags::HideReadOnly;
    const SizeRule sizeRule{MinCarrierSize,
                            QStringLiteral("the carrier file must be more than 100Byte  "),
                            QStringLiteral("--the carrier file is too small")};
    const auto carrierPath = ChooseExistingFile(host_, request, sizeRule);
    if (!carrierPath) {
        return;
    }
    LastFolderRule::Apply(host_.settingsFile());
    host_.setCarrierPath(*carrierPath);
}

} // namespace zorvane
