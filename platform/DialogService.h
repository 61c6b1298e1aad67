// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/PasswordRules.h"

#include <QList>
#include <QString>
#include <optional>

namespace zorvane {

enum class FileDialogKind
{
    Open,
    Save
};

// One choice of the file dialog's filter list.
struct FileFilter
{
    QString text;    // what the user sees, e.g. "All Files (*.*)"
    QString pattern; // patterns joined by ";", e.g. "*.bmp;*.jpg"

    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Everything the caller sets before showing the one file dialog of the window.
struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString fileName;          // preset name, or empty
    QList<FileFilter> filters; // offered in this order; none offers every file
    QString title;
    QString initialFolder;
    // Asks before a save replaces an existing file.
    bool confirmOverwrite = false;
};

enum class MessageButtons
{
    Ok,
    YesNo
};
enum class MessageIcon
{
    None,
    Information,
    Exclamation,
    Stop
};
enum class MessageAnswer
{
    Ok,
    Yes,
    No
};

// The modal dialogs the program asks the user with. The window owns one;
// tests hand it a scripted stand-in.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // Shows the file dialog and returns the chosen full path, or the empty text
    // when the user cancels. A typed name need not exist. After a file is chosen
    // the process's current folder is that file's folder: the last-folder rule
    // and unhiding rely on it.
    [[nodiscard]] QString showFileDialog(const FileDialogRequest& request);

    // `text` may hold line feeds. Returns the button pressed.
    [[nodiscard]] virtual MessageAnswer showMessage(const QString& text, MessageButtons buttons,
                                                    MessageIcon icon, const QString& title) = 0;

    // Every input the program asks for is a password, so the typed characters are
    // always masked, and the text leaves the box only in guarded memory: empty on
    // Cancel, nothing when guarded memory could not be had. Screen readers call the
    // field `accessibleName` (which names the file the password is for; a default name
    // when empty) and read the prompt, or the title, as its description.
    [[nodiscard]] virtual std::optional<GuardedPassword>
    inputBox(const QString& prompt, const QString& title, const QString& accessibleName) = 0;
    [[nodiscard]] std::optional<GuardedPassword> inputBox(const QString& prompt,
                                                          const QString& title)
    {
        return inputBox(prompt, title, QString());
    }

    // The box for a new password of a sealed file: masked, with `rule` above it, a
    // Generate button that fills in a passphrase and shows it whole, and a second field.
    // It lets OK through only for a password that meets the rule and was typed twice (a
    // generated one once, as a check that it was noted). `context` is what a guesser
    // would try first (the files' names). Returns the password, or nothing on Cancel.
    [[nodiscard]] virtual std::optional<GuardedPassword>
    newPasswordBox(const QString& rule, const QString& title, const QString& accessibleName,
                   const PasswordContext& context) = 0;

protected:
    [[nodiscard]] virtual QString runFileDialog(const FileDialogRequest& request) = 0;
};

} // namespace zorvane
