// SPDX-License-Identifier: MIT
#include "identity/AppInfo.h"
#include "platform/NewPasswordDialog.h"
#include "platform/PasswordField.h"
#include "platform/PasswordInputDialog.h"
#include "platform/QtDialogService.h"
#include "platform/TransientClipboard.h"
#include "tests/support/ScriptedDialogService.h"
#include "ui/QtText.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace zorvane::test {
namespace {

// What a password box handed over, as text; "<unguarded>" when it gave nothing.
std::string Typed(const std::optional<GuardedPassword>& password)
{
    return password ? std::string(password->text()) : "<unguarded>";
}

class DialogServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_previous = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    [[nodiscard]] QString folder() const { return m_folder.path(); }

    // Runs `answer` on the modal dialog that the code under test opens next.
    static void answerNextDialog(std::function<void(QWidget*)> answer)
    {
        QTimer::singleShot(0, [answer = std::move(answer)]() mutable {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                answerNextDialog(std::move(answer));
                return;
            }
            answer(dialog);
        });
    }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

TEST_F(DialogServices, ScriptedStandInRecordsEveryDialogAndAnswersFromItsQueues)
{
    ScriptedDialogService dialogs;
    dialogs.queueFileAnswer(folder() + "/pics/cat.bmp");
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
    dialogs.queueInputAnswer("secret1");
    ASSERT_TRUE(QDir(folder()).mkpath("pics"));

    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.fileName = "~cat.bmp";
    request.filters = {{"*.bmp", "*.bmp"}};
    request.title = "select a target filename or type a new filename";
    request.initialFolder = folder();
    request.confirmOverwrite = true;

    EXPECT_EQ(dialogs.showFileDialog(request), folder() + "/pics/cat.bmp");
    EXPECT_EQ(QDir::currentPath(), folder() + "/pics") << "the chosen file's folder is current";
    EXPECT_EQ(dialogs.showMessage("a\nb", MessageButtons::YesNo, MessageIcon::Information, "T"),
              MessageAnswer::Yes);
    EXPECT_EQ(Typed(dialogs.inputBox("prompt", "Input Password")), "secret1");
    // Queues empty: everything is cancelled.
    EXPECT_EQ(dialogs.showFileDialog(request), "");
    EXPECT_EQ(QDir::currentPath(), folder() + "/pics") << "cancel leaves the folder";
    EXPECT_EQ(dialogs.showMessage("q", MessageButtons::YesNo, MessageIcon::None, "T"),
              MessageAnswer::No);
    EXPECT_EQ(Typed(dialogs.inputBox("", "T")), "");

    ASSERT_EQ(dialogs.shown().size(), 6);
    const ShownDialog& file = dialogs.shown()[0];
    EXPECT_EQ(file.kind, ShownDialog::Kind::FileSave);
    EXPECT_EQ(file.text, "~cat.bmp");
    EXPECT_EQ(file.filters, (QList<FileFilter>{{"*.bmp", "*.bmp"}}));
    EXPECT_EQ(file.title, "select a target filename or type a new filename");
    EXPECT_EQ(file.initialFolder, folder());
    EXPECT_TRUE(file.confirmOverwrite);
    const ShownDialog& box = dialogs.shown()[1];
    EXPECT_EQ(box.kind, ShownDialog::Kind::Message);
    EXPECT_EQ(box.text, "a\nb");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.shown()[2].kind, ShownDialog::Kind::Input);
    EXPECT_EQ(dialogs.shown()[2].title, "Input Password");
}

TEST_F(DialogServices, FiltersBecomeQtFiltersThatShowTheCallersText)
{
    const std::pair<QList<FileFilter>, QStringList> cases[] = {
        {{{"All Files (*.*)", "*.*"}}, {"All Files (*.*) (*)"}},
        {{{"*.bmp,*.jpg,*.gif,*.wav", "*.bmp;*.jpg;*.gif;*.wav;"}},
         {"*.bmp,*.jpg,*.gif,*.wav (*.bmp *.jpg *.jpeg *.gif *.wav)"}},
        {{{"*.b.bmp", "*.b.bmp"}}, {"*.b.bmp (*.b.bmp)"}},
        {{}, {}},
    };
    for (const auto& [filters, expected] : cases) {
        FileDialogRequest request;
        request.filters = filters;
        EXPECT_EQ(QtDialogService::qtNameFilters(request), expected)
            << expected.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(DialogServices, QtOpenDialogReturnsATypedNameThatDoesNotExistAndMovesTheCurrentFolder)
{
    ASSERT_TRUE(QDir(folder()).mkpath("pics"));
    const QString typed = folder() + "/pics/not-there.bmp";
    QtDialogService dialogs;
    FileDialogRequest request;
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.title = "select the secret file need to be hidden";
    request.initialFolder = folder();

    QString seenTitle;
    QString seenFolder;
    answerNextDialog([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        seenTitle = dialog->windowTitle();
        seenFolder = dialog->directory().absolutePath();
        dialog->selectFile(typed);
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept checks the name
    });

    EXPECT_EQ(dialogs.showFileDialog(request), typed);
    EXPECT_EQ(seenTitle, request.title);
    EXPECT_EQ(seenFolder, folder());
    EXPECT_EQ(QDir::currentPath(), folder() + "/pics");

    answerNextDialog([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
    EXPECT_EQ(dialogs.showFileDialog(request), "");
}

TEST_F(DialogServices, QtMessageBoxShowsPlainTextWithItsIconAndButtons)
{
    QtDialogService dialogs;
    const QString text = "The secret file\n  /tmp/<a>&b.txt\nAre you sure to do? ";
    answerNextDialog([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->windowTitle(), ToQString(appinfo::Title));
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        ASSERT_NE(box->button(QMessageBox::No), nullptr);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.showMessage(text, MessageButtons::YesNo, MessageIcon::Information,
                                  ToQString(appinfo::Title)),
              MessageAnswer::No);

    answerNextDialog([](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->button(QMessageBox::No), nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.showMessage("x", MessageButtons::Ok, MessageIcon::Stop, "T"),
              MessageAnswer::Ok);
}

TEST_F(DialogServices, QtInputBoxNeverShowsThePassword)
{
    QtDialogService dialogs;
    answerNextDialog([](QWidget* widget) {
        auto* dialog = qobject_cast<PasswordInputDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), "the length of the password must be between 5 and 12");
        EXPECT_EQ(dialog->windowTitle(), "Input Password");
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        QTest::keyClicks(field, "pa55word");
        dialog->accept();
    });
    EXPECT_EQ(Typed(dialogs.inputBox("the length of the password must be between 5 and 12",
                                     "Input Password")),
              "pa55word");

    answerNextDialog([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
    EXPECT_EQ(Typed(dialogs.inputBox("p", "t")), "");
}

// The typed text leaves the box as UTF-8 in guarded memory, and neither field keeps it.
TEST_F(DialogServices, NewPasswordBoxHandsThePasswordOverGuardedAndEmptiesItsFields)
{
    TransientClipboard clipboard;
    NewPasswordDialog dialog("rule", "Input Password", "New password", clipboard,
                             [] { return GuardedPassword::Copy("k3v9q-x7mtw"); });
    const auto fields = dialog.findChildren<PasswordField*>();
    ASSERT_EQ(fields.size(), 2);
    const QString typed = QString::fromUtf8("\u043f\u0430\u0440\u043e\u043b\u044c \u00e9t\u00e9 "
                                            "\U0001F600 quartz");
    // As an input method commits it: the surrogate pair arrives whole.
    for (PasswordField* field : fields) {
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(field, &commit);
    }
    EXPECT_FALSE(dialog.takePassword()) << "nothing leaves the box before OK";
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(Typed(dialog.takePassword()), "\u043f\u0430\u0440\u043e\u043b\u044c \u00e9t\u00e9 "
                                            "\U0001F600 quartz");
    EXPECT_TRUE(fields[0]->isEmpty());
    EXPECT_TRUE(fields[1]->isEmpty());
}

TEST_F(DialogServices, QtInputBoxFitsItsTitleAndShowsNoEmptyPromptRow)
{
    QtDialogService dialogs;
    for (const QString& prompt : {QString(), QStringLiteral("wrong password")}) {
        SCOPED_TRACE(prompt.toStdString());
        answerNextDialog([prompt](QWidget* widget) {
            auto* dialog = qobject_cast<PasswordInputDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            auto* label = dialog->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->isVisible(), !prompt.isEmpty());
            QFont titleFont = dialog->font();
            titleFont.setBold(true);
            EXPECT_GT(dialog->width(),
                      QFontMetrics(titleFont).horizontalAdvance(dialog->windowTitle()) + 100);
            dialog->reject();
        });
        EXPECT_EQ(Typed(dialogs.inputBox(prompt, "Retype New Password")), "");
    }
}

// What a screen reader hears of each password box: a password field named for its file
// (a default name when none is given), its prompt or title as the description.
TEST_F(DialogServices, QtPasswordBoxesTellScreenReadersWhatTheyAreFor)
{
    const QString ordinaryRule = "the length of the password must be between 5 and 12";
    const QString sealedRule = "the length of the password must be between 13 and 256";
    const struct
    {
        bool sealedBox;
        QString prompt;
        QString title;
        QString accessibleName;
        QString expectedName;
        QString expectedDescription;
    } boxes[] = {
        {false, "", "Input Password", "Password for cat.bmp", "Password for cat.bmp",
         "Input Password"},
        {false, ordinaryRule, "Input the new Password", "New password for cat.bmp",
         "New password for cat.bmp", ordinaryRule},
        {false, "", "Input Password", "", "Password", "Input Password"},
        {true, sealedRule, "Input Password", "New password for ~cat.bmp",
         "New password for ~cat.bmp", sealedRule},
    };
    QtDialogService dialogs;
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.expectedName.toStdString());
        answerNextDialog([&box](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->role(), QAccessible::EditableText);
            EXPECT_TRUE(accessible->state().passwordEdit);
            EXPECT_EQ(accessible->text(QAccessible::Name), box.expectedName);
            EXPECT_EQ(accessible->text(QAccessible::Description), box.expectedDescription);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        if (box.sealedBox) {
            EXPECT_FALSE(dialogs.newPasswordBox(box.prompt, box.title, box.accessibleName, {}));
        } else {
            EXPECT_EQ(Typed(dialogs.inputBox(box.prompt, box.title, box.accessibleName)), "");
        }
    }
}

} // namespace
} // namespace zorvane::test
