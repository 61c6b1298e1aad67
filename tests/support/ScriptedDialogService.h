// SPDX-License-Identifier: MIT
#pragma once

#include "platform/DialogService.h"

#include <QQueue>
#include <functional>

namespace zorvane {

// One dialog as the program showed it.
struct ShownDialog
{
    enum class Kind
    {
        FileOpen,
        FileSave,
        Message,
        Input,
        NewPassword
    };

    Kind kind = Kind::Message;
    QString title;
    QString text;           // message text, input prompt, or the file dialog's preset name
    QString accessibleName; // password boxes only: what screen readers call the field
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QList<FileFilter> filters;     // file dialogs only
    QString initialFolder;         // file dialogs only
    bool confirmOverwrite = false; // file dialogs only
};

// A stand-in for tests: answers from queues filled beforehand and records every
// dialog shown. With its queue empty a dialog is cancelled: the file dialog and
// the input box return the empty text, a Yes/No box answers No.
class ScriptedDialogService : public DialogService
{
public:
    void queueFileAnswer(const QString& path) { m_fileAnswers.enqueue(path); }
    void queueMessageAnswer(MessageAnswer answer) { m_messageAnswers.enqueue(answer); }
    void queueInputAnswer(const QString& text) { m_inputAnswers.enqueue(text); }
    // The next new-password box of a sealed file is answered by pressing Generate, typing
    // the passphrase as noted, then OK. Typed passwords are queued as input answers: the
    // password, then what is typed in the box's second field.
    void queueGenerateAnswer() { m_inputAnswers.enqueue(GenerateMarker); }
    // What the last Generate press filled in.
    [[nodiscard]] const QString& lastGenerated() const { return m_lastGenerated; }

    // Runs `action` while the next dialog is open, as if it happened meanwhile.
    void whileNextShown(std::function<void()> action) { m_whileNextShown = std::move(action); }

    [[nodiscard]] const QList<ShownDialog>& shown() const { return m_shown; }
    void clearShown() { m_shown.clear(); }

    [[nodiscard]] MessageAnswer showMessage(const QString& text, MessageButtons buttons,
                                            MessageIcon icon, const QString& title) override;
    using DialogService::inputBox;
    [[nodiscard]] std::optional<GuardedPassword>
    inputBox(const QString& prompt, const QString& title, const QString& accessibleName) override;
    // Takes its answers from the input queue, as inputBox does. Like the real box, it
    // gives nothing (as on Cancel) when the two fields differ; unlike it, it lets a
    // password through that the rule refuses, so that the flow's own checks show.
    [[nodiscard]] std::optional<GuardedPassword>
    newPasswordBox(const QString& rule, const QString& title, const QString& accessibleName,
                   const PasswordContext& context) override;

protected:
    [[nodiscard]] QString runFileDialog(const FileDialogRequest& request) override;

private:
    void record(const ShownDialog& dialog);

    QQueue<QString> m_fileAnswers;
    QQueue<MessageAnswer> m_messageAnswers;
    QQueue<QString> m_inputAnswers;
    QString m_lastGenerated;
    // Queued in place of a typed text; no typed password holds a NUL.
    inline static const QString GenerateMarker = QChar(u'\0') + QStringLiteral("generate");
    QList<ShownDialog> m_shown;
    std::function<void()> m_whileNextShown;
};

} // namespace zorvane
