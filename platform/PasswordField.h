// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/SodiumBuffer.h"

#include <QClipboard>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <string_view>

namespace zorvane {

// A masked field whose password never enters the toolkit's text. Qt's line edit tells
// screen readers and every other accessibility client each character typed, deleted
// or replaced, even in password mode; here the line edit only ever holds one bullet
// per character, and the characters themselves go straight into guarded memory. So
// every event the field sends, and everything asked of it, carries bullets at most.
//
// Editing stays the line edit's own (cursor, selection, deleting, undoing a typed
// run); this class only swaps what is inserted for bullets and follows each change.
// Do not call QLineEdit::setText(), insert() or paste() on it: they would put real
// characters into the line edit.
class PasswordField : public QLineEdit
{
    Q_OBJECT

public:
    // Far above any password the program accepts; the guarded store has this room.
    static constexpr int MaxCharacters = 1024;

    explicit PasswordField(QWidget* parent = nullptr);
    ~PasswordField() override;
    PasswordField(const PasswordField&) = delete;
    PasswordField& operator=(const PasswordField&) = delete;

    // The password's UTF-8 bytes in guarded memory; nothing when none could be had.
    [[nodiscard]] std::optional<GuardedPassword> password() const;
    // The same, and the field forgets it. The bullets stay on show (the box is closing),
    // so that emptying the field sends nothing at all to screen readers.
    [[nodiscard]] std::optional<GuardedPassword> takePassword();
    [[nodiscard]] bool isEmpty() const { return m_length == 0; }
    [[nodiscard]] bool holdsSameAs(const PasswordField& other) const;

    // Shows `utf8` whole, readable by everyone (a generated passphrase that the user is
    // to note); the first edit masks it again.
    void showPassword(std::string_view utf8);
    [[nodiscard]] bool isShowingPassword() const { return m_shown; }
    // Empties the field.
    void forget();
    // Whether pasting (keys, middle button, menu) puts anything in.
    void setPasteAllowed(bool allowed) { m_pasteAllowed = allowed; }

signals:
    // The user changed the password.
    void passwordEdited();
    // The password changed, by the user or by the program.
    void passwordChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Runs one editing step of the line edit and mirrors what it did in the guarded
    // store: it may have replaced the selection by (a prefix of) the bullets for
    // `typed`, or removed a run of characters.
    void followEdit(const std::function<void()>& edit, QStringView typed);
    void pasteFrom(QClipboard::Mode mode);
    void replaceStored(int start, int removed, QStringView inserted, int insertedCount);
    void maskShownPassword();
    // The line edit's text was changed from outside this class (QLineEdit::clear(),
    // say): what it held is not known any more.
    void followOutsideChange();
    [[nodiscard]] char32_t* stored() const;
    [[nodiscard]] QString bullets(int count) const;

    SodiumBuffer m_store;
    int m_length = 0;
    bool m_shown = false;
    bool m_pasteAllowed = true;
    bool m_lineEditChanged = false;
    // Set while this class changes the line edit's text itself.
    bool m_editing = false;
};

} // namespace zorvane
