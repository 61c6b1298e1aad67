// SPDX-License-Identifier: MIT
#include "FileChoice.h"

#include "FlowServices.h"
#include "FlowTexts.h"
#include "PathText.h"
#include "engine/zorvane/HideFormat.h"
#include "platform/DialogService.h"
#include "settings/LastFolderRule.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zorvane {
namespace {

SizeRule HiddenCarrierSize()
{
    return {MinCarrierSize, flowtexts::CarrierTooSmall, flowtexts::FileTooSmallLine};
}

std::optional<QString> AcceptHiddenCarrier(FlowServices& host, std::optional<QString> carrierPath)
{
    if (!carrierPath) {
        return std::nullopt;
    }
    LastFolderRule::Apply(host.settingsFile());
    host.report(flowtexts::SelectTheCarrierFile + pathtext::BareFileName(*carrierPath));
    return carrierPath;
}

} // namespace

std::optional<QString> ChooseExistingFile(FlowServices& host, const FileDialogRequest& request,
                                          const SizeRule& sizeRule)
{
    const QString path = host.dialogs().showFileDialog(request);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return CheckExistingFile(host, path, sizeRule);
}

std::optional<QString> CheckExistingFile(FlowServices& host, const QString& path,
                                         const SizeRule& sizeRule)
{
    // The dialog returns typed names as they are; a name of no file (or of a
    // folder) would otherwise reach the size check with nothing to measure.
    const QFileInfo file(path);
    if (file.isDir()) {
        static_cast<void>(host.dialogs().showMessage(
            QStringLiteral("The file\n  ") + path + QStringLiteral("\nis a folder"),
            MessageButtons::Ok, MessageIcon::Stop, flowtexts::MessageTitle));
        host.report(QStringLiteral("--the file is a folder"));
        return std::nullopt;
    }
    if (!file.isFile()) {
        static_cast<void>(host.dialogs().showMessage(
            QStringLiteral("The file\n  ") + path + QStringLiteral("\ndoes not exist"),
            MessageButtons::Ok, MessageIcon::Stop, flowtexts::MessageTitle));
        host.report(QStringLiteral("--the file does not exist"));
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(file.size()) < sizeRule.minimumSize) {
        static_cast<void>(host.dialogs().showMessage(sizeRule.tooSmallMessage, MessageButtons::Ok,
                                                     MessageIcon::Stop, flowtexts::MessageTitle));
        host.report(sizeRule.tooSmallLine);
        return std::nullopt;
    }
    return path;
}

bool IsCarrierKind(const QString& path)
{
    static const QStringList Suffixes{QStringLiteral("bmp"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("gif"),
                                      QStringLiteral("wav")};
    return Suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

std::optional<QString> ChooseHiddenCarrier(FlowServices& host, const QString& title,
                                           const QString& presetPath)
{
    if (!presetPath.isEmpty()) {
        // A file given beforehand (dropped on the Unhide step, or opened from a file
        // manager) stands for the dialog's answer.
        QDir::setCurrent(QFileInfo(presetPath).absolutePath());
        return AcceptHiddenCarrier(host, CheckExistingFile(host, presetPath, HiddenCarrierSize()));
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filters = {{flowtexts::AllFilesText, flowtexts::AllFilesPattern}};
    request.title = title;
    request.initialFolder = host.initialFolder();
    request.confirmOverwrite = true;
    return AcceptHiddenCarrier(host, ChooseExistingFile(host, request, HiddenCarrierSize()));
}

} // namespace zorvane
