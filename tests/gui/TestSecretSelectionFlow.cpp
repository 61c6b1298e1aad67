// SPDX-License-Identifier: MIT
#include "FlowFixture.h"
#include "settings/IniSettings.h"

#include <QFileInfo>

namespace zorvane::test {
namespace {

class SecretSelection : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        start();
    }

    [[nodiscard]] std::string lastFolderSetting() const
    {
        return IniSettings::ReadSetting(settingsPath().toStdString(), "Star_up Folder",
                                        "Path_Name");
    }
};

TEST_F(SecretSelection, ChoosingASecretAsksInTheStartFolderAndClearsTheCarrier)
{
    const QString secret = makeFile("docs/plan.txt", 40);
    const QString carrier = makeFile("pics/cat.bmp", 300);
    chooseFiles(secret, carrier);
    const QList<ShownDialog> shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, ShownDialog::Kind::FileOpen);
    EXPECT_EQ(shown[0].title, "select the secret file need to be hidden");
    EXPECT_EQ(shown[0].filters, (QList<FileFilter>{{"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(shown[0].initialFolder, homeFolder());
    EXPECT_FALSE(shown[0].confirmOverwrite);
    EXPECT_EQ(shown[1].kind, ShownDialog::Kind::FileOpen);
    EXPECT_EQ(shown[1].title, "select a carrier file");
    EXPECT_EQ(shown[1].filters,
              (QList<FileFilter>{{"*.bmp,*.jpg,*.gif,*.wav", "*.bmp;*.jpg;*.gif;*.wav;"}}));
    EXPECT_EQ(shown[1].initialFolder, scratch("docs"));
    EXPECT_FALSE(shown[1].confirmOverwrite);
    EXPECT_EQ(newLines(), (QStringList{"--select the source file   plan.txt ",
                                       "--select a carrier file   cat.bmp "}));

    const QString otherSecret = makeFile("docs/other.txt", 40);
    forgetSoFar();
    dialogs.queueFileAnswer(otherSecret);
    invoke("chooseSecret");
    EXPECT_EQ(mainWindow->steps().secretPath(), otherSecret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), "");
    EXPECT_EQ(newLines(), QStringList{"--select the source file   other.txt "});
    EXPECT_TRUE(messageBoxes().isEmpty());
}

struct SizeCase
{
    int step; // 1 secret, 2 carrier
    qsizetype size;
    const char* message; // nullptr: accepted
    const char* line;

    friend void PrintTo(const SizeCase& c, std::ostream* out)
    {
        *out << (c.step == 1 ? "secret of " : "carrier of ") << c.size << " bytes";
    }
};

class FileSizeLimits : public SecretSelection, public ::testing::WithParamInterface<SizeCase>
{};

TEST_P(FileSizeLimits, SmallFilesAreRefusedAndThePreviousChoiceStays)
{
    const SizeCase& c = GetParam();
    const QString previousSecret = makeFile("docs/before.txt", 40);
    const QString previousCarrier = makeFile("pics/before.bmp", 300);
    chooseFiles(previousSecret, previousCarrier);
    const QString chosen = makeFile(c.step == 1 ? "docs/new.txt" : "pics/new.bmp", c.size);
    forgetSoFar();

    dialogs.queueFileAnswer(chosen);
    invoke(c.step == 1 ? "chooseSecret" : "chooseCarrier");

    const QString& box =
        c.step == 1 ? mainWindow->steps().secretPath() : mainWindow->steps().carrierPath();
    if (c.message == nullptr) {
        EXPECT_EQ(box, chosen);
        EXPECT_TRUE(messageBoxes().isEmpty());
        return;
    }
    EXPECT_EQ(mainWindow->steps().secretPath(), previousSecret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), previousCarrier);
    ASSERT_EQ(messageBoxes().size(), 1);
    EXPECT_EQ(messageBoxes()[0].text, c.message);
    EXPECT_EQ(messageBoxes()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(messageBoxes()[0].title, Title);
    EXPECT_EQ(newLines(), QStringList{c.line});
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FileSizeLimits,
    ::testing::Values(SizeCase{1, 12, "the secret file is too small  ", "--the file is too small"},
                      SizeCase{1, 13, nullptr, nullptr},
                      SizeCase{2, 99, "the carrier file must be more than 100Byte  ",
                               "--the carrier file is too small"},
                      SizeCase{2, 100, nullptr, nullptr}),
    [](const auto& info) {
        return std::string(info.param.step == 1 ? "Secret" : "Carrier") +
               std::to_string(info.param.size);
    });

TEST_F(SecretSelection, CarrierBeforeAnySecretLeadsToTheSecretStep)
{
    invoke("chooseCarrier");

    ASSERT_EQ(messageBoxes().size(), 1);
    EXPECT_EQ(messageBoxes()[0].text, "select the secret file need to be hidden first");
    EXPECT_EQ(messageBoxes()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(newLines(), QStringList{"--not select the source file"});
    EXPECT_EQ(dialogTitles(), (QStringList{Title, "select the secret file need to be hidden"}));
}

TEST_F(SecretSelection, TypedNameOfNoFileIsRefusedAndThePreviousChoiceStays)
{
    const QString secret = makeFile("docs/plan.txt", 40);
    const QString carrier = makeFile("pics/cat.bmp", 300);
    chooseFiles(secret, carrier);

    struct Typed
    {
        const char* handler;
        QString path;
        const char* why;
    };
    const Typed typed[] = {
        {"chooseSecret", scratch("docs/typo.txt"), "does not exist"},
        {"chooseCarrier", scratch("pics/typo.bmp"), "does not exist"},
        {"chooseCarrier", scratch("pics"), "is a folder"}, // no file either
    };
    for (const auto& [handler, path, why] : typed) {
        forgetSoFar();
        dialogs.queueFileAnswer(path);
        invoke(handler);
        EXPECT_EQ(mainWindow->steps().secretPath(), secret);
        EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
        ASSERT_EQ(messageBoxes().size(), 1);
        EXPECT_EQ(messageBoxes()[0].text, "The file\n  " + path + "\n" + why);
        EXPECT_EQ(messageBoxes()[0].icon, MessageIcon::Stop);
        EXPECT_EQ(newLines(), QStringList{QString("--the file ") + why});
    }
}

TEST_F(SecretSelection, SecretWhoseNameTheHeaderCannotHoldIsRefusedWhenChosen)
{
    const QString secret = makeFile("docs/plan.txt", 40);
    const QString refused[] = {
        makeFile("docs/a*b.txt", 40),
        // 47 bytes of name and 3 digits of size fill the header's room; one more
        // byte of name does not fit.
        makeFile("docs/" + QString(48, 'n'), 100),
    };
    const QString fits = makeFile("docs/" + QString(47, 'n'), 100);
    dialogs.queueFileAnswer(secret);
    invoke("chooseSecret");

    for (const QString& path : refused) {
        forgetSoFar();
        dialogs.queueFileAnswer(path);
        invoke("chooseSecret");
        EXPECT_EQ(mainWindow->steps().secretPath(), secret);
        ASSERT_EQ(messageBoxes().size(), 1);
        EXPECT_EQ(messageBoxes()[0].icon, MessageIcon::Stop);
        EXPECT_TRUE(messageBoxes()[0].text.contains(path)) << messageBoxes()[0].text.toStdString();
        ASSERT_EQ(newLines().size(), 1);
        EXPECT_TRUE(newLines()[0].startsWith("--the secret file cannot be hidden: "));
    }
    dialogs.queueFileAnswer(fits);
    invoke("chooseSecret");
    EXPECT_EQ(mainWindow->steps().secretPath(), fits);
}

// The sealed format stores names of up to 254 bytes; with the seal option on, the
// ordinary header's room does not count.
TEST_F(SecretSelection, SealOptionTakesSecretNamesUpTo254Bytes)
{
    trigger("sealItem");
    const QString secret = makeFile("docs/plan.txt", 40);
    const struct
    {
        QString path;
        bool accepted;
    } cases[] = {
        {makeFile("docs/" + QString(48, 'n'), 100), true},
        {makeFile("docs/" + QString(254, 'n'), 100), true},
        {makeFile("docs/" + QString(255, 'n'), 100), false},
        {makeFile("docs/a*b.txt", 40), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.size());
        dialogs.queueFileAnswer(secret);
        invoke("chooseSecret");
        forgetSoFar();
        dialogs.queueFileAnswer(c.path);
        invoke("chooseSecret");
        EXPECT_EQ(mainWindow->steps().secretPath(), c.accepted ? c.path : secret);
        EXPECT_EQ(messageBoxes().size(), c.accepted ? 0 : 1);
    }

    // With the option cleared again, the hide refuses the long name before it asks for
    // a target or a password.
    dialogs.queueFileAnswer(cases[1].path);
    invoke("chooseSecret");
    dialogs.queueFileAnswer(makeFile("pics/cat.bmp", 300));
    invoke("chooseCarrier");
    trigger("sealItem");
    forgetSoFar();
    dialogs.clearShown();
    invoke("hideSecret");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, ShownDialog::Kind::Message);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Stop);
    ASSERT_EQ(newLines().size(), 1);
    EXPECT_TRUE(newLines()[0].startsWith("--the secret file cannot be hidden: "));
}

TEST_F(SecretSelection, AcceptedFilesFolderIsRememberedOnlyInLastOpenMode)
{
    const QString secret = makeFile("docs/plan.txt", 40);
    const QString smallCarrier = makeFile("small/tiny.bmp", 99);
    const QString carrier = makeFile("pics/cat.bmp", 300);

    dialogs.queueFileAnswer(secret);
    invoke("chooseSecret");
    EXPECT_EQ(lastFolderSetting(), homeFolder().toStdString());

    ASSERT_TRUE(
        IniSettings::WriteSetting(settingsPath().toStdString(), "Star_up Folder", "Path", "2"));
    dialogs.queueFileAnswer(secret);
    invoke("chooseSecret");
    EXPECT_EQ(lastFolderSetting(), scratch("docs").toStdString());
    dialogs.queueFileAnswer(smallCarrier);
    invoke("chooseCarrier");
    EXPECT_EQ(lastFolderSetting(), scratch("docs").toStdString()) << "refused file";
    dialogs.queueFileAnswer(carrier);
    invoke("chooseCarrier");
    EXPECT_EQ(lastFolderSetting(), scratch("pics").toStdString());
}

} // namespace
} // namespace zorvane::test
