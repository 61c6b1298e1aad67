// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <functional>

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

// What the box for a new password gave: the text (empty on Cancel), and whether it is a
// passphrase the box generated and showed, which the user need not type again.
struct NewPasswordAnswer
{
    QString text;
    bool generated = false;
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
    // always masked. Returns the text, or the empty text on Cancel.
    [[nodiscard]] virtual QString inputBox(const QString& prompt, const QString& title) = 0;

    // An input box for a new password that may also be generated: masked, with `prompt`
    // (the rule) above it and a Generate button that fills in what `generate` gives
    // and shows it, so that the user can write it down.
    [[nodiscard]] virtual NewPasswordAnswer
    newPasswordBox(const QString& prompt, const QString& title,
                   const std::function<QString()>& generate) = 0;

protected:
    [[nodiscard]] virtual QString runFileDialog(const FileDialogRequest& request) = 0;
};

} // namespace zorvane
