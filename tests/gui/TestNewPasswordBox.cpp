// SPDX-License-Identifier: MIT
// The sealed new-password box. Also run at twice the scale and at a larger font
// (QT_SCALE_FACTOR, QT_FONT_DPI), as entries of their own.
#include "platform/NewPasswordDialog.h"
#include "platform/PasswordField.h"
#include "platform/ScreenReaderNotices.h"
#include "platform/TransientClipboard.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace zorvane::test {
namespace {

using namespace std::chrono_literals;

const QString Rule = QStringLiteral(
    "the length of the password must be between 13 and 256, and it must be hard to guess: "
    "several words that do not belong together, or Generate for a passphrase");

class NewPasswordBox : public ::testing::Test
{
protected:
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // A box whose Generate gives `passphrase`, shown and laid out.
    std::unique_ptr<NewPasswordDialog> open(const QString& passphrase = "q8wnz-4kfyh-m2tcx-9vjre")
    {
        auto dialog = std::make_unique<NewPasswordDialog>(
            Rule, "Input Password", "New password for ~cat.bmp", clipboard, [passphrase] {
                const QByteArray bytes = passphrase.toLatin1();
                return GuardedPassword::Copy(std::string_view(bytes.constData(), bytes.size()));
            });
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    static PasswordField* field(QDialog& dialog, int index)
    {
        return dialog.findChildren<PasswordField*>().value(index);
    }
    static QPushButton* button(QDialog& dialog, const QString& text)
    {
        for (auto* candidate : dialog.findChildren<QPushButton*>()) {
            if (candidate->text().remove('&') == text) {
                return candidate;
            }
        }
        return nullptr;
    }
    static QString verdict(QDialog& dialog) { return dialog.findChild<QLabel*>("verdict")->text(); }

    // Whether `edit` shows all of its text: with the cursor at either end, the
    // character at the other edge is still the first or the last.
    static bool showsWholeText(QLineEdit& edit)
    {
        const int y = edit.height() / 2;
        const int length = static_cast<int>(edit.text().size());
        edit.setCursorPosition(length);
        const bool startVisible = edit.cursorPositionAt(QPoint(4, y)) == 0;
        edit.setCursorPosition(0);
        const bool endVisible = edit.cursorPositionAt(QPoint(edit.width() - 4, y)) == length;
        return startVisible && endVisible;
    }

    TransientClipboard clipboard{50ms};
};

TEST_F(NewPasswordBox, ShowsTheWholeRuleAndTheWholeGeneratedPassphrase)
{
    // Real passphrases, and the widest ones the alphabet allows in most fonts.
    for (const char* passphrase :
         {"q8wnz-4kfyh-m2tcx-9vjre", "mmmmm-mmmmm-mmmmm-mmmmm", "wwwww-wwwww-wwwww-wwwww"}) {
        SCOPED_TRACE(passphrase);
        auto dialog = open(passphrase);
        QTest::mouseClick(button(*dialog, "Generate"), Qt::LeftButton);
        QApplication::processEvents();
        QLineEdit* passwordField = field(*dialog, 0);
        ASSERT_EQ(passwordField->text(), QString(passphrase));
        EXPECT_EQ(passwordField->echoMode(), QLineEdit::Normal);
        EXPECT_TRUE(showsWholeText(*passwordField));

        auto* rule = dialog->findChild<QLabel*>();
        ASSERT_EQ(rule->text(), Rule);
        EXPECT_GE(rule->height(), rule->heightForWidth(rule->width()));
        for (auto* label : dialog->findChildren<QLabel*>()) {
            if (label->isVisible() && label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->text().toStdString();
                EXPECT_LE(label->geometry().right(), dialog->width())
                    << label->text().toStdString();
            }
        }
    }
}

TEST_F(NewPasswordBox, OkFollowsTheRuleAndTheSecondField)
{
    const struct
    {
        const char* typed;
        const char* retyped;
        bool ok;
        const char* verdictPart;
    } cases[] = {
        {"", "", false, "at least 13 characters"},
        {"twelve chars", "twelve chars", false, "1 more characters are needed"},
        {"strawberry582", "strawberry582", false, "too easy to guess"},
        {"a passphrase of many words", "", false, "Type it again"},
        {"a passphrase of many words", "a passphrase of many word", false, "not the same"},
        {"a passphrase of many words", "a passphrase of many words", true, "meets the rule"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto dialog = open();
        QTest::keyClicks(field(*dialog, 0), c.typed);
        QTest::keyClicks(field(*dialog, 1), c.retyped);
        EXPECT_EQ(button(*dialog, "OK")->isEnabled(), c.ok);
        EXPECT_TRUE(verdict(*dialog).contains(c.verdictPart)) << verdict(*dialog).toStdString();
        EXPECT_EQ(field(*dialog, 0)->echoMode(), QLineEdit::Password);
        const auto* strength = dialog->findChild<QProgressBar*>("strength");
        EXPECT_GT(strength->value(), c.typed[0] ? 0 : -1);
        // One estimate: the number the text gives is the one on the bar.
        const QRegularExpressionMatch said =
            QRegularExpression(QStringLiteral("about (\\d+) bits")).match(verdict(*dialog));
        if (said.hasMatch()) {
            EXPECT_TRUE(strength->format().startsWith(
                QStringLiteral("about %1 bits").arg(said.captured(1))))
                << strength->format().toStdString();
        }
    }

    // The accepted password leaves the box in guarded memory; its fields are emptied.
    auto dialog = open();
    QTest::keyClicks(field(*dialog, 0), "a passphrase of many words");
    QTest::keyClicks(field(*dialog, 1), "a passphrase of many words");
    QTest::mouseClick(button(*dialog, "OK"), Qt::LeftButton);
    const auto password = dialog->takePassword();
    ASSERT_TRUE(password.has_value());
    EXPECT_EQ(password->text(), "a passphrase of many words");
    EXPECT_TRUE(field(*dialog, 0)->isEmpty());
    EXPECT_TRUE(field(*dialog, 1)->isEmpty());
}

TEST_F(NewPasswordBox, GeneratedPassphraseIsTypedOnceAsACheck)
{
    auto dialog = open("q8wnz-4kfyh-m2tcx-9vjre");
    EXPECT_FALSE(button(*dialog, "Copy")->isEnabled());
    QTest::mouseClick(button(*dialog, "Generate"), Qt::LeftButton);
    EXPECT_TRUE(button(*dialog, "Copy")->isEnabled());
    EXPECT_FALSE(button(*dialog, "OK")->isEnabled());
    // Its strength is the generator's, not a guesser's estimate of it.
    EXPECT_TRUE(
        dialog->findChild<QProgressBar*>("strength")->format().startsWith("about 100 bits"));
    QTest::keyClicks(field(*dialog, 1), "q8wnz-4kfyh-m2tcx-9vjrf");
    EXPECT_FALSE(button(*dialog, "OK")->isEnabled());
    field(*dialog, 1)->forget();
    // Pasted, it would prove nothing: the field takes no paste while the passphrase shows.
    QGuiApplication::clipboard()->setText("q8wnz-4kfyh-m2tcx-9vjre");
    QTest::keyClick(field(*dialog, 1), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field(*dialog, 1), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(field(*dialog, 1)->isEmpty());
    QTest::keyClicks(field(*dialog, 1), "q8wnz-4kfyh-m2tcx-9vjre");
    EXPECT_TRUE(button(*dialog, "OK")->isEnabled());

    // Editing the passphrase makes it the user's own: masked, and not to be copied.
    QTest::keyClick(field(*dialog, 0), Qt::Key_End);
    QTest::keyClick(field(*dialog, 0), Qt::Key_Backspace);
    EXPECT_EQ(field(*dialog, 0)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field(*dialog, 0)->text(), QString(22, field(*dialog, 0)->text().front()))
        << "only bullets, one per character";
    EXPECT_FALSE(button(*dialog, "Copy")->isEnabled());
    EXPECT_FALSE(button(*dialog, "OK")->isEnabled());
    // The user's own password may be pasted again.
    field(*dialog, 1)->forget();
    QTest::keyClick(field(*dialog, 1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(field(*dialog, 1)->isEmpty());
}

// Typing on after Tab must never press a button: both fields come first.
TEST_F(NewPasswordBox, TabGoesThroughBothFieldsBeforeTheButtons)
{
    auto dialog = open();
    QTest::mouseClick(button(*dialog, "Generate"), Qt::LeftButton);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    field(*dialog, 0)->setFocus();
    const QList<QWidget*> order{field(*dialog, 0), field(*dialog, 1), button(*dialog, "Generate"),
                                button(*dialog, "Copy")};
    for (qsizetype at = 1; at < order.size(); ++at) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[at]) << "Tab number " << at;
    }
}

// Screen readers hear the verdict once typing pauses, not only the bar's percentage.
TEST_F(NewPasswordBox, VerdictIsSpokenWhenItChanges)
{
    auto dialog = open();
    auto* notice = dialog->findChild<AnnouncementLine*>("announcementLine");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
    QTest::keyClicks(field(*dialog, 0), "twelve chars");
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->text() == verdict(*dialog); }));
    EXPECT_TRUE(notice->text().contains("1 more characters are needed"));
    const QString first = notice->text();
    QTest::keyClicks(field(*dialog, 0), " and many more words");
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->text() == verdict(*dialog); }));
    EXPECT_NE(notice->text(), first);
}

TEST_F(NewPasswordBox, CopiedPassphraseLeavesTheClipboardAfterTheWait)
{
    auto dialog = open("q8wnz-4kfyh-m2tcx-9vjre");
    QTest::mouseClick(button(*dialog, "Generate"), Qt::LeftButton);
    QTest::mouseClick(button(*dialog, "Copy"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "q8wnz-4kfyh-m2tcx-9vjre");
    // Clipboard histories skip what is marked as a password.
    EXPECT_EQ(
        QGuiApplication::clipboard()->mimeData()->data(TransientClipboard::PasswordManagerHint),
        "secret");
    dialog.reset(); // the wait outlives the box
    EXPECT_TRUE(clipboard.isWaiting());
    QTRY_VERIFY(QGuiApplication::clipboard()->text().isEmpty());

    // Something copied since stays.
    dialog = open("q8wnz-4kfyh-m2tcx-9vjre");
    QTest::mouseClick(button(*dialog, "Generate"), Qt::LeftButton);
    QTest::mouseClick(button(*dialog, "Copy"), Qt::LeftButton);
    QGuiApplication::clipboard()->setText("a shopping list");
    QTRY_VERIFY(!clipboard.isWaiting());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a shopping list");
}

TEST_F(NewPasswordBox, ScreenReadersGetAShortNameAndTheRuleAsDescription)
{
    auto dialog = open();
    const struct
    {
        QLineEdit* edit;
        QString name;
        QString description;
    } fields[] = {
        {field(*dialog, 0), "New password for ~cat.bmp", Rule},
        {field(*dialog, 1), "Password again", ""},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name.toStdString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(f.edit);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
        EXPECT_TRUE(accessible->state().passwordEdit);
        EXPECT_EQ(accessible->text(QAccessible::Name), f.name);
        EXPECT_EQ(accessible->text(QAccessible::Description), f.description);
    }
}

} // namespace
} // namespace zorvane::test
