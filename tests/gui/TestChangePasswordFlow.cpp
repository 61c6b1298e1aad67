// SPDX-License-Identifier: MIT
#include "FlowFixture.h"
#include "flows/FlowTexts.h"

#include <QFile>
#include <QProgressBar>
#include <algorithm>

namespace zorvane::test {
namespace {

class ChangePasswordFlow : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        start();
        const QString secret = makeFile("docs/notes.txt", 700, 's');
        const QString plain = makeFile("pics/plain.bmp", 300, 'c');
        hidden = scratch("pics/cat.bmp");
        hideWithEngine(secret, plain, hidden, "tulip");
        hiddenBytes = readFile(hidden);
        carrierBytes = readFile(plain);
    }

    void changeTo(const QString& newPassword, const QString& retyped)
    {
        dialogs.queueFileAnswer(hidden);
        dialogs.queueInputAnswer(currentPassword);
        dialogs.queueMessageAnswer(MessageAnswer::Yes);
        dialogs.queueInputAnswer(newPassword);
        if (!retyped.isNull()) {
            dialogs.queueInputAnswer(retyped);
        }
        trigger("changePasswordItem");
    }

    QString hidden;
    QString currentPassword = "tulip";
    QByteArray hiddenBytes;
    QByteArray carrierBytes;
};

TEST_F(ChangePasswordFlow, NewPasswordOpensTheFileAndTheOldOneNoLonger)
{
    mainWindow->show();
    movePointerOver(stepButton(3));
    changeTo("orchid", "orchid");

    EXPECT_EQ(newLines(), (QStringList{"--select the carrier file   cat.bmp", "--changing...",
                                       "--change the password ", hidden, "--done."}));
    EXPECT_EQ(messageBoxes().size(), 1) << "only the confirmation";
    const QList<ShownDialog> shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[3].title, "Input the new Password");
    EXPECT_EQ(shown[3].text, "the length of the password must be between 5 and 12");
    EXPECT_EQ(shown[4].title, "Retype the new Password");
    EXPECT_EQ(shown[4].text, "type the password again");

    const QByteArray changed = readFile(hidden);
    EXPECT_EQ(changed.size(), hiddenBytes.size());
    EXPECT_EQ(changed.left(carrierBytes.size()), carrierBytes);
    EXPECT_FALSE(headerOf(hidden, "tulip").has_value());
    ASSERT_TRUE(headerOf(hidden, "orchid").has_value());
    EXPECT_EQ(headerOf(hidden, "orchid")->secretName, "notes.txt");
    EXPECT_EQ(stepButton(3)->pictureKey(), "hide2") << "this flow leaves the pictures alone";
    EXPECT_EQ(busyRaised, 1);
    EXPECT_FALSE(mainWindow->steps().isBusy());
    EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
    EXPECT_TRUE(leftoverWorkFiles().isEmpty());
}

TEST_F(ChangePasswordFlow, SealedFileTakesALongerNewPassword)
{
    trigger("sealItem");
    const QString secret = scratch("docs/notes.txt");
    chooseFiles(secret, scratch("pics/plain.bmp"));
    currentPassword = "tulip orchid daisy fern";
    queueHide(scratch("pics/sealed.bmp"), currentPassword);
    invoke("hideSecret");
    hidden = scratch("pics/sealed.bmp");
    ASSERT_TRUE(headerOf(hidden, currentPassword).has_value());
    forgetSoFar();

    const QString newPassword = "a new and much longer passphrase";
    changeTo(newPassword, newPassword);

    const QList<ShownDialog> shown = dialogs.shown();
    const auto newPrompt =
        std::ranges::find(shown, QString("Input the new Password"), &ShownDialog::title);
    ASSERT_NE(newPrompt, shown.end());
    EXPECT_EQ(newPrompt->text, flowtexts::SealedPasswordLengthPrompt);
    EXPECT_EQ(newLines().mid(1),
              (QStringList{"--changing...", "--change the password ", hidden, "--done."}));
    EXPECT_FALSE(headerOf(hidden, currentPassword).has_value());
    const auto header = headerOf(hidden, newPassword);
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(header->sealed);
}

TEST_F(ChangePasswordFlow, RefusedNewPasswordLeavesTheFileAsItWas)
{
    const QStringList lengthLines{"--the length of the password", "must be between 5 and 12"};
    const struct
    {
        const char* password;
        const char* retyped; // nullptr: not asked for
        QStringList lines;
        const char* box;
    } cases[] = {
        {"", nullptr, {"--have not input password"}, nullptr},
        {"abcd", nullptr, lengthLines, "The length of the password is invalid"},
        {"abcdefghijklm", nullptr, lengthLines, "The length of the password is invalid"},
        {"orchid",
         "orchis",
         {"--the passwords are not the same"},
         "The two passwords are not the same"},
    };
    for (const auto& c : cases) {
        forgetSoFar();
        changeTo(c.password, c.retyped ? QString(c.retyped) : QString());
        EXPECT_EQ(newLines().mid(1), c.lines) << c.password;
        QList<ShownDialog> boxes = messageBoxes();
        ASSERT_FALSE(boxes.isEmpty());
        boxes.removeFirst(); // the confirmation
        EXPECT_EQ(boxes.size(), c.box ? 1 : 0) << c.password;
        if (c.box != nullptr && !boxes.isEmpty()) {
            EXPECT_EQ(boxes[0].text, c.box);
            EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
        }
        EXPECT_EQ(readFile(hidden), hiddenBytes) << c.password;
        EXPECT_EQ(busyRaised, 0);
    }
}

} // namespace
} // namespace zorvane::test
