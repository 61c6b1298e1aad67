// SPDX-License-Identifier: MIT
#include "PasswordField.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>
#include <algorithm>
#include <cstring>
#include <memory>

namespace zorvane {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool StartsPair(QStringView text, qsizetype at)
{
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
}

// Characters as the user sees them: a surrogate pair is one.
int CharacterCount(QStringView text)
{
    int count = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (StartsPair(text, at)) {
            ++at;
        }
        ++count;
    }
    return count;
}

// The first `count` characters of `text` as code points; an unpaired surrogate
// becomes U+FFFD.
void DecodeInto(QStringView text, char32_t* out, int count)
{
    for (qsizetype at = 0; at < text.size() && count > 0; ++at, --count) {
        if (StartsPair(text, at)) {
            *out++ = QChar::surrogateToUcs4(text[at], text[at + 1]);
            ++at;
        } else if (text[at].isSurrogate()) {
            *out++ = ReplacementCharacter;
        } else {
            *out++ = text[at].unicode();
        }
    }
}

std::size_t Utf8Size(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

char* EncodeUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Text that the line edit would insert as typed: control characters are keys
// (Backspace, Return) that it handles itself.
bool IsTypedText(QStringView text)
{
    return !text.isEmpty() &&
           std::ranges::none_of(text, [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

PasswordField::PasswordField(QWidget* parent)
    : QLineEdit(parent)
    , m_store(static_cast<std::size_t>(MaxCharacters) * sizeof(char32_t))
{
    setEchoMode(QLineEdit::Password);
    setMaxLength(MaxCharacters);
    // Dropped text would go in unmasked.
    setAcceptDrops(false);
    // Without guarded memory nothing typed has a safe place to go.
    setReadOnly(!m_store.valid());
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_lineEditChanged = true;
        if (!m_editing) {
            followOutsideChange();
        }
    });
}

PasswordField::~PasswordField() = default;

char32_t* PasswordField::stored() const
{
    return reinterpret_cast<char32_t*>(m_store.data());
}

QString PasswordField::bullets(int count) const
{
    return QString(count,
                   QChar(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this)));
}

std::optional<GuardedPassword> PasswordField::password() const
{
    if (!m_store.valid()) {
        return std::nullopt;
    }
    const std::span<const char32_t> characters(stored(), static_cast<std::size_t>(m_length));
    std::size_t size = 0;
    for (const char32_t c : characters) {
        size += Utf8Size(c);
    }
    auto password = GuardedPassword::Blank(size);
    if (password) {
        char* out = password->data();
        for (const char32_t c : characters) {
            out = EncodeUtf8(c, out);
        }
    }
    return password;
}

std::optional<GuardedPassword> PasswordField::takePassword()
{
    auto password = this->password();
    WipeBytes(m_store.data(), m_store.size());
    m_length = 0;
    setReadOnly(true);
    return password;
}

bool PasswordField::holdsSameAs(const PasswordField& other) const
{
    return m_length == other.m_length && std::equal(stored(), stored() + m_length, other.stored());
}

void PasswordField::showPassword(std::string_view utf8)
{
    const QString text =
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).left(MaxCharacters);
    m_length = 0;
    replaceStored(0, 0, text, CharacterCount(text));
    m_shown = true;
    setEchoMode(QLineEdit::Normal);
    const QScopedValueRollback editing(m_editing, true);
    QLineEdit::setText(text);
    emit passwordChanged();
}

void PasswordField::forget()
{
    WipeBytes(m_store.data(), m_store.size());
    m_length = 0;
    m_shown = false;
    setEchoMode(QLineEdit::Password);
    const QScopedValueRollback editing(m_editing, true);
    QLineEdit::clear();
    emit passwordChanged();
}

void PasswordField::followOutsideChange()
{
    WipeBytes(m_store.data(), m_store.size());
    m_length = 0;
    m_shown = false;
    setEchoMode(QLineEdit::Password);
    if (!QLineEdit::text().isEmpty()) {
        const QScopedValueRollback editing(m_editing, true);
        QLineEdit::clear();
    }
    emit passwordChanged();
}

void PasswordField::replaceStored(int start, int removed, QStringView inserted, int insertedCount)
{
    if (!m_store.valid()) {
        return;
    }
    start = std::clamp(start, 0, m_length);
    removed = std::clamp(removed, 0, m_length - start);
    insertedCount = std::clamp(insertedCount, 0, MaxCharacters - (m_length - removed));
    char32_t* const characters = stored();
    const int tail = m_length - start - removed;
    std::memmove(characters + start + insertedCount, characters + start + removed,
                 static_cast<std::size_t>(tail) * sizeof(char32_t));
    DecodeInto(inserted, characters + start, insertedCount);
    const int length = m_length - removed + insertedCount;
    if (length < m_length) {
        WipeBytes(characters + length,
                  static_cast<std::size_t>(m_length - length) * sizeof(char32_t));
    }
    m_length = length;
}

// A shown passphrase that the user edits becomes their own password, typed unseen.
void PasswordField::maskShownPassword()
{
    if (!m_shown) {
        return;
    }
    m_shown = false;
    const int cursor = cursorPosition();
    setEchoMode(QLineEdit::Password);
    const QScopedValueRollback editing(m_editing, true);
    QLineEdit::setText(bullets(m_length));
    setCursorPosition(cursor);
}

void PasswordField::followEdit(const std::function<void()>& edit, QStringView typed)
{
    const int lengthBefore = static_cast<int>(QLineEdit::text().size());
    const bool selected = hasSelectedText();
    const int start = selected ? selectionStart() : cursorPosition();
    const int selectedLength = selected ? selectionLength() : 0;
    m_lineEditChanged = false;
    {
        const QScopedValueRollback editing(m_editing, true);
        edit();
    }
    if (!m_lineEditChanged) {
        return;
    }
    const int lengthAfter = static_cast<int>(QLineEdit::text().size());
    const int cursor = cursorPosition();
    const int inserted = lengthAfter - (lengthBefore - selectedLength);
    if (!typed.isEmpty() && inserted > 0 && inserted <= CharacterCount(typed) &&
        cursor == start + inserted) {
        replaceStored(start, selectedLength, typed, inserted);
    } else if (lengthAfter < lengthBefore) {
        // Every removal leaves the cursor where the removed run began.
        replaceStored(cursor, lengthBefore - lengthAfter, {}, 0);
    } else {
        // A change that cannot be followed: better an empty field than a wrong password.
        WipeBytes(m_store.data(), m_store.size());
        m_length = 0;
        const QScopedValueRollback editing(m_editing, true);
        QLineEdit::clear();
    }
    maskShownPassword();
    emit passwordEdited();
    emit passwordChanged();
}

void PasswordField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    // A shown passphrase is copied with the box's own button, which marks it secret.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!IsTypedText(typed) || isReadOnly()) {
        followEdit([this, event] { QLineEdit::keyPressEvent(event); }, {});
        return;
    }
    maskShownPassword();
    QKeyEvent masked(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                     event->nativeVirtualKey(), event->nativeModifiers(),
                     bullets(CharacterCount(typed)), event->isAutoRepeat(),
                     static_cast<quint16>(event->count()));
    followEdit([this, &masked] { QLineEdit::keyPressEvent(&masked); }, typed);
    event->setAccepted(masked.isAccepted());
}

void PasswordField::inputMethodEvent(QInputMethodEvent* event)
{
    const QString typed = event->commitString();
    if (!IsTypedText(typed) || isReadOnly()) {
        // Nothing is composed in view: a preview would show the characters.
        event->accept();
        return;
    }
    maskShownPassword();
    QInputMethodEvent masked;
    masked.setCommitString(bullets(CharacterCount(typed)));
    followEdit([this, &masked] { QLineEdit::inputMethodEvent(&masked); }, typed);
}

void PasswordField::mouseReleaseEvent(QMouseEvent* event)
{
    const bool selectionClipboard = QGuiApplication::clipboard()->supportsSelection();
    if (selectionClipboard && event->button() == Qt::MiddleButton) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    // The line edit would copy a shown passphrase to the selection clipboard unmarked.
    if (selectionClipboard && m_shown && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void PasswordField::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Only the entries that the field can follow stay, each run through it.
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (action->isSeparator() || name == QLatin1String("select-all")) {
            continue;
        }
        std::function<void()> run;
        if (name == QLatin1String("edit-paste")) {
            run = [this] { pasteFrom(QClipboard::Clipboard); };
        } else if (name == QLatin1String("edit-undo")) {
            run = [this] { followEdit([this] { undo(); }, {}); };
        } else if (name == QLatin1String("edit-delete")) {
            run = [this] { followEdit([this] { del(); }, {}); };
        } else {
            menu->removeAction(action);
            continue;
        }
        action->disconnect();
        connect(action, &QAction::triggered, this, run);
    }
    menu->exec(event->globalPos());
    event->accept();
}

void PasswordField::pasteFrom(QClipboard::Mode mode)
{
    if (!m_pasteAllowed || isReadOnly()) {
        return;
    }
    QString text = QGuiApplication::clipboard()->text(mode);
    // One line, as the line edit itself would take it.
    const auto lineEnd =
        std::ranges::find_if(text, [](QChar c) { return c == u'\r' || c == u'\n'; });
    text.truncate(lineEnd - text.begin());
    if (!IsTypedText(text)) {
        return;
    }
    maskShownPassword();
    const QString masked = bullets(CharacterCount(text));
    followEdit([this, &masked] { QLineEdit::insert(masked); }, text);
}

} // namespace zorvane
