// SPDX-License-Identifier: MIT
#include "engine/AppInfo.h"
#include "platform/QtDialogService.h"
#include "tests/support/ScriptedDialogService.h"
#include "ui/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace zorvane::test {
namespace {

class DialogServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        previous_ = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    [[nodiscard]] QString folder() const { return folder_.path(); }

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
    QTemporaryDir folder_;
    QString previous_;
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
    EXPECT_EQ(dialogs.inputBox("prompt", "Input Password"), "secret1");
    // Queues empty: everything is cancelled.
    EXPECT_EQ(dialogs.showFileDialog(request), "");
    EXPECT_EQ(QDir::currentPath(), folder() + "/pics") << "cancel leaves the folder";
    EXPECT_EQ(dialogs.showMessage("q", MessageButtons::YesNo, MessageIcon::None, "T"),
              MessageAnswer::No);
    EXPECT_EQ(dialogs.inputBox("", "T"), "");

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
         {"*.bmp,*.jpg,*.gif,*.wav (*.bmp *.jpg *.gif *.wav)"}},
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
        auto* dialog = qobject_cast<QInputDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), "the length of the password must be between 5 and 12");
        EXPECT_EQ(dialog->windowTitle(), "Input Password");
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        dialog->setTextValue("pa55word");
        dialog->accept();
    });
    EXPECT_EQ(
        dialogs.inputBox("the length of the password must be between 5 and 12", "Input Password"),
        "pa55word");

    answerNextDialog([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
    EXPECT_EQ(dialogs.inputBox("p", "t"), "");
}

TEST_F(DialogServices, QtInputBoxFitsItsTitleAndShowsNoEmptyPromptRow)
{
    QtDialogService dialogs;
    for (const QString& prompt : {QString(), QStringLiteral("wrong password")}) {
        SCOPED_TRACE(prompt.toStdString());
        answerNextDialog([prompt](QWidget* widget) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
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
        EXPECT_EQ(dialogs.inputBox(prompt, "Retype New Password"), "");
    }
}

} // namespace
} // namespace zorvane::test
