// SPDX-License-Identifier: MIT
#include "tests/support/ScriptedDialogService.h"

#include "engine/zorvane/GeneratedPassphrase.h"

#include <utility>

namespace zorvane {

void ScriptedDialogService::record(const ShownDialog& dialog)
{
    m_shown.append(dialog);
    if (m_whileNextShown) {
        std::exchange(m_whileNextShown, {})();
    }
}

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
    record(dialog);
    return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.dequeue();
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
    record(dialog);
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    return m_messageAnswers.isEmpty() ? MessageAnswer::No : m_messageAnswers.dequeue();
}

namespace {

std::optional<GuardedPassword> Guarded(const QString& text)
{
    return GuardedPassword::FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()),
                            static_cast<std::size_t>(text.size())));
}

} // namespace

std::optional<GuardedPassword> ScriptedDialogService::inputBox(const QString& prompt,
                                                               const QString& title,
                                                               const QString& accessibleName)
{
    ShownDialog dialog;
    dialog.kind = ShownDialog::Kind::Input;
    dialog.title = title;
    dialog.text = prompt;
    dialog.accessibleName = accessibleName;
    record(dialog);
    return Guarded(m_inputAnswers.isEmpty() ? QString() : m_inputAnswers.dequeue());
}

std::optional<GuardedPassword> ScriptedDialogService::newPasswordBox(const QString& rule,
                                                                     const QString& title,
                                                                     const QString& accessibleName,
                                                                     const PasswordContext&)
{
    ShownDialog dialog;
    dialog.kind = ShownDialog::Kind::NewPassword;
    dialog.title = title;
    dialog.text = rule;
    dialog.accessibleName = accessibleName;
    record(dialog);
    const QString answer = m_inputAnswers.isEmpty() ? QString() : m_inputAnswers.dequeue();
    if (answer == GenerateMarker) {
        auto passphrase = GeneratePassphrase();
        if (!passphrase) {
            return std::nullopt;
        }
        m_lastGenerated = QString::fromLatin1(passphrase->c_str());
        return passphrase;
    }
    const QString retyped = m_inputAnswers.isEmpty() ? QString() : m_inputAnswers.dequeue();
    if (answer.isEmpty() || retyped != answer) {
        return std::nullopt;
    }
    return Guarded(answer);
}

} // namespace zorvane
