// SPDX-License-Identifier: MIT
#include "tests/support/ScriptedDialogService.h"

namespace zorvane {

QString ScriptedDialogService::runFileDialog(const FileDialogRequest& request)
{
    ShownDialog dialog;
    dialog.kind = request.kind == FileDialogKind::Save ? ShownDialog::Kind::FileSave
                                                       : ShownDialog::Kind::FileOpen;
    dialog.title = request.title;
    dialog.text = request.fileName;
    dialog.filters = request.filters;
    dialog.initialFolder = request.initialFolder;
    dialog.confirmOverwrite = request.confirmOverwrite;
    shown_.append(dialog);
    return fileAnswers_.isEmpty() ? QString() : fileAnswers_.dequeue();
}

MessageAnswer ScriptedDialogService::showMessage(const QString& text, MessageButtons buttons,
                                                 MessageIcon icon, const QString& title)
{
    ShownDialog dialog;
    dialog.kind = ShownDialog::Kind::Message;
    dialog.title = title;
    dialog.text = text;
    dialog.icon = icon;
    dialog.buttons = buttons;
    shown_.append(dialog);
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    return messageAnswers_.isEmpty() ? MessageAnswer::No : messageAnswers_.dequeue();
}

QString ScriptedDialogService::inputBox(const QString& prompt, const QString& title)
{
    ShownDialog dialog;
    dialog.kind = ShownDialog::Kind::Input;
    dialog.title = title;
    dialog.text = prompt;
    shown_.append(dialog);
    return inputAnswers_.isEmpty() ? QString() : inputAnswers_.dequeue();
}

NewPasswordAnswer ScriptedDialogService::newPasswordBox(const QString& prompt, const QString& title,
                                                        const std::function<QString()>& generate)
{
    ShownDialog dialog;
    dialog.kind = ShownDialog::Kind::NewPassword;
    dialog.title = title;
    dialog.text = prompt;
    shown_.append(dialog);
    const QString answer = inputAnswers_.isEmpty() ? QString() : inputAnswers_.dequeue();
    if (answer == GenerateMarker) {
        lastGenerated_ = generate();
        return {lastGenerated_, true};
    }
    return {answer, false};
}

} // namespace zorvane
