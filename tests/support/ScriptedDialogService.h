// SPDX-License-Identifier: MIT
#pragma once

#include "platform/DialogService.h"

#include <QQueue>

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
    QString text; // message text, input prompt, or the file dialog's preset name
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
    void queueFileAnswer(const QString& path) { fileAnswers_.enqueue(path); }
    void queueMessageAnswer(MessageAnswer answer) { messageAnswers_.enqueue(answer); }
    void queueInputAnswer(const QString& text) { inputAnswers_.enqueue(text); }
    // The next new-password box is answered by pressing Generate, then OK.
    void queueGenerateAnswer() { inputAnswers_.enqueue(GenerateMarker); }
    // What the last Generate press filled in.
    [[nodiscard]] const QString& lastGenerated() const { return lastGenerated_; }

    [[nodiscard]] const QList<ShownDialog>& shown() const { return shown_; }
    void clearShown() { shown_.clear(); }

    [[nodiscard]] MessageAnswer showMessage(const QString& text, MessageButtons buttons,
                                            MessageIcon icon, const QString& title) override;
    [[nodiscard]] QString inputBox(const QString& prompt, const QString& title) override;
    // Takes its answer from the input queue, as inputBox does.
    [[nodiscard]] NewPasswordAnswer
    newPasswordBox(const QString& prompt, const QString& title,
                   const std::function<QString()>& generate) override;

protected:
    [[nodiscard]] QString runFileDialog(const FileDialogRequest& request) override;

private:
    QQueue<QString> fileAnswers_;
    QQueue<MessageAnswer> messageAnswers_;
    QQueue<QString> inputAnswers_;
    QString lastGenerated_;
    // Queued in place of a typed text; no typed password holds a NUL.
    inline static const QString GenerateMarker = QChar(u'\0') + QStringLiteral("generate");
    QList<ShownDialog> shown_;
};

} // namespace zorvane
