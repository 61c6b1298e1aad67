// SPDX-License-Identifier: MIT
#include "FlowFixture.h"
#include "flows/FlowTexts.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <algorithm>

namespace zorvane::test {
namespace {

class HideFlow : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        start();
        secret = makeFile("docs/notes.txt", 500, 's');
        carrier = makeFile("pics/cat.bmp", 3000, 'c');
        secretBytes = readFile(secret);
        carrierBytes = readFile(carrier);
    }

    // Chooses the two files and runs the hide step with the given answers queued.
    void hide(const QString& typedTarget, const QString& password)
    {
        chooseFiles(secret, carrier);
        forgetSoFar();
        queueHide(typedTarget, password);
        invoke("hideSecret");
    }

    void expectInputsUntouched() const
    {
        EXPECT_EQ(readFile(secret), secretBytes);
        EXPECT_EQ(readFile(carrier), carrierBytes);
        EXPECT_TRUE(leftoverWorkFiles().isEmpty()) << leftoverWorkFiles().join(' ').toStdString();
    }

    QString secret;
    QString carrier;
    QByteArray secretBytes;
    QByteArray carrierBytes;
};

TEST_F(HideFlow, CompletedHideWritesTheTargetReportsEachStepAndStartsAfresh)
{
    const QString target = scratch("pics/~cat.bmp");
    hide(target, "tulip");

    const QList<ShownDialog> shown = dialogs.shown().mid(2);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].kind, ShownDialog::Kind::FileSave);
    EXPECT_EQ(shown[0].title, "select a target filename or type a new filename");
    EXPECT_EQ(shown[0].text, "~cat.bmp");
    EXPECT_EQ(shown[0].filters, (QList<FileFilter>{{"*.bmp", "*.bmp"}}));
    EXPECT_EQ(shown[0].initialFolder, scratch("pics"));
    EXPECT_TRUE(shown[0].confirmOverwrite);
    EXPECT_EQ(shown[1].kind, ShownDialog::Kind::Input);
    EXPECT_EQ(shown[1].title, "Input Password");
    EXPECT_EQ(shown[1].text, "the length of the password must be between 5 and 12");
    EXPECT_EQ(shown[2].kind, ShownDialog::Kind::Input);
    EXPECT_EQ(shown[2].title, "Retype Password");
    EXPECT_EQ(shown[2].text, "type the password again");
    EXPECT_EQ(shown[3].buttons, MessageButtons::YesNo);
    EXPECT_EQ(shown[3].icon, MessageIcon::Information);
    EXPECT_EQ(shown[3].title, Title);
    EXPECT_EQ(shown[3].text, "The secret file\n  " + secret + "\nwill be hidden in\n  " + carrier +
                                 "\nand save as\n  " + target + "\nAre you sure to do? ");

    EXPECT_EQ(newLines(), (QStringList{"--target file name   ~cat.bmp ", "--hiding...",
                                       "--save target file ", target, "--done."}));

    const QByteArray written = readFile(target);
    EXPECT_EQ(written.left(carrierBytes.size()), carrierBytes);
    EXPECT_EQ(written.size(), carrierBytes.size() + secretBytes.size() + 90);
    const auto header = headerOf(target, "tulip");
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->secretName, "notes.txt");
    EXPECT_EQ(header->secretSize, 500u);
    expectInputsUntouched();
    // The password lived in the flow, which has ended; the window never held it.

    EXPECT_EQ(mainWindow->steps().secretPath(), "");
    EXPECT_EQ(mainWindow->steps().carrierPath(), "");
    EXPECT_EQ(child<QLabel>("secretMarker")->property("pictureKey").toString(), "no");
    EXPECT_EQ(child<QLabel>("carrierMarker")->property("pictureKey").toString(), "no");
    EXPECT_FALSE(mainWindow->steps().isBackAvailable());
    EXPECT_FALSE(mainWindow->steps().isNextAvailable());
    EXPECT_EQ(busyRaised, 1);
    EXPECT_FALSE(mainWindow->steps().isBusy());
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
}

// A path that could pass for another or write terminal escapes shows escaped in the
// confirmation box and in every report line; the files get the exact names.
TEST_F(HideFlow, PathsThatCouldDisguiseThemselvesShowEscaped)
{
    const QString hostile = QString::fromUtf8("photo\xe2\x80\xae\xe2\x80\x8bgpj\x1b");
    const QString shown = QStringLiteral(R"(photo\u202e\u200bgpj\u001b)");
    carrier = makeFile("pics/" + hostile + ".bmp", 3000, 'c');
    carrierBytes = readFile(carrier);
    const QString target = scratch("pics/~" + hostile + ".bmp");
    const QString shownTarget = scratch("pics/~") + shown + ".bmp";
    hide(target, "tulip");

    const QList<ShownDialog> boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "The secret file\n  " + secret + "\nwill be hidden in\n  " +
                                 scratch("pics/") + shown + ".bmp\nand save as\n  " + shownTarget +
                                 "\nAre you sure to do? ");
    EXPECT_EQ(newLines(), (QStringList{"--target file name   ~" + shown + ".bmp ", "--hiding...",
                                       "--save target file ", shownTarget, "--done."}));
    EXPECT_EQ(readFile(target).left(carrierBytes.size()), carrierBytes);
}

TEST_F(HideFlow, SealingOptionSealsWithALongerPasswordAndSaysSo)
{
    trigger("sealItem");
    EXPECT_TRUE(readFile(settingsPath()).contains("[Option]\nSeal=True\n"));
    const QString target = scratch("pics/~cat.bmp");
    const QString password = "a passphrase of many words";
    hide(target, password);

    // The sealed box takes the password twice itself: no second box follows it.
    const QList<ShownDialog> shown = dialogs.shown().mid(2);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1].kind, ShownDialog::Kind::NewPassword);
    EXPECT_EQ(shown[1].text, flowtexts::SealedPasswordLengthPrompt);
    EXPECT_EQ(shown[1].accessibleName, "New password for ~cat.bmp");
    EXPECT_EQ(shown[2].kind, ShownDialog::Kind::Message);
    EXPECT_EQ(newLines(),
              (QStringList{"--target file name   ~cat.bmp ", "--hiding...", "--save target file ",
                           target, "--sealed with strong encryption", "--done."}));
    const QByteArray written = readFile(target);
    EXPECT_EQ(written.left(carrierBytes.size()), carrierBytes);
    EXPECT_FALSE(written.contains("notes.txt"));
    EXPECT_FALSE(written.contains(secretBytes.mid(100, 32)));
    const auto header = headerOf(target, password);
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(header->sealed);
    EXPECT_EQ(header->secretName, "notes.txt");
    EXPECT_EQ(header->secretSize, 500u);
    expectInputsUntouched();

    // Cleared again: the next hide keeps the ordinary format's 5 to 12 characters.
    trigger("sealItem");
    EXPECT_TRUE(readFile(settingsPath()).contains("[Option]\nSeal=False\n"));
    chooseFiles(secret, carrier);
    forgetSoFar();
    dialogs.queueFileAnswer(scratch("pics/second.bmp"));
    dialogs.queueInputAnswer(password);
    dialogs.queueMessageAnswer(MessageAnswer::Ok);
    invoke("hideSecret");
    EXPECT_EQ(newLines().mid(1),
              (QStringList{"--the length of the password", "must be between 5 and 12"}));
    EXPECT_FALSE(QFile::exists(scratch("pics/second.bmp")));
}

// The sealed rule: 13 to 256 characters, not easy to guess; or a generated passphrase.
// The real box holds a refused password back; the flow refuses one all the same.
TEST_F(HideFlow, SealedPasswordMustBeHardToGuessOrGenerated)
{
    trigger("sealItem");
    const struct
    {
        const char* password;
        QStringList lines;
        const char* boxStart;
    } refused[] = {
        {"twelve chars",
         {"--the length of the password", "must be between 13 and 256"},
         "The length of the password is invalid"},
        {"strawberry582",
         {"--the password is too easy to guess"},
         "The password is too easy to guess: a common password (about 23 bits; 40 are "
         "needed).\nSeveral words"},
        {"qazwsxedcrfvtgb",
         {"--the password is too easy to guess"},
         "The password is too easy to guess: a common password"},
        {"monkey-Monkey-monkey-Monkey",
         {"--the password is too easy to guess"},
         "The password is too easy to guess: a part repeated"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.password);
        chooseFiles(secret, carrier);
        forgetSoFar();
        dialogs.queueFileAnswer(scratch("pics/refused.bmp"));
        dialogs.queueInputAnswer(c.password);
        dialogs.queueInputAnswer(c.password);
        dialogs.queueMessageAnswer(MessageAnswer::Ok);
        invoke("hideSecret");
        EXPECT_EQ(newLines().mid(1), c.lines);
        ASSERT_EQ(dialogs.shown().last().kind, ShownDialog::Kind::Message);
        EXPECT_TRUE(dialogs.shown().last().text.startsWith(c.boxStart))
            << dialogs.shown().last().text.toStdString();
        EXPECT_FALSE(QFile::exists(scratch("pics/refused.bmp")));
    }

    chooseFiles(secret, carrier);
    forgetSoFar();
    const QString target = scratch("pics/generated.bmp");
    dialogs.queueFileAnswer(target);
    dialogs.queueGenerateAnswer();
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
    invoke("hideSecret");
    const QString passphrase = dialogs.lastGenerated();
    EXPECT_EQ(passphrase.size(), 23);
    EXPECT_EQ(std::ranges::count(dialogs.shown(), ShownDialog::Kind::Input, &ShownDialog::kind), 0);
    const auto header = headerOf(target, passphrase);
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(header->sealed);
}

struct ExtensionCase
{
    const char* carrierName;
    const char* typedName;
    const char* targetName;
    const char* filter;

    friend void PrintTo(const ExtensionCase& c, std::ostream* out)
    {
        *out << c.typedName << " for " << c.carrierName;
    }
};

class TargetExtension : public HideFlow, public ::testing::WithParamInterface<ExtensionCase>
{};

TEST_P(TargetExtension, TargetKeepsTheCarriersExtension)
{
    const ExtensionCase& c = GetParam();
    carrier = makeFile(QString("pics/") + c.carrierName, 300);
    carrierBytes = readFile(carrier);
    chooseFiles(secret, carrier);
    forgetSoFar();
    dialogs.queueFileAnswer(scratch("out/") + c.typedName);
    dialogs.queueInputAnswer("tulip");
    dialogs.queueInputAnswer("tulip");
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(QDir().mkpath(scratch("out")));

    invoke("hideSecret");

    EXPECT_EQ(dialogs.shown()[2].filters, (QList<FileFilter>{{c.filter, c.filter}}));
    EXPECT_EQ(newLines().value(0), QString("--target file name   ") + c.targetName + " ");
    EXPECT_TRUE(QFile::exists(scratch("out/") + c.targetName));
    EXPECT_EQ(newLines().value(3), scratch("out/") + c.targetName);
}

INSTANTIATE_TEST_SUITE_P(Names, TargetExtension,
                         ::testing::Values(ExtensionCase{"cat.bmp", "secret", "secret.bmp",
                                                         "*.bmp"},
                                           ExtensionCase{"cat.bmp", "x.jpg", "x.jpg.bmp", "*.bmp"},
                                           ExtensionCase{"cat.bmp", "X.BMP", "X.BMP", "*.bmp"},
                                           ExtensionCase{"a.b.bmp", "out", "out.b.bmp", "*.b.bmp"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct PasswordCase
{
    const char* name;
    const char* password;
    const char* retyped;
    QStringList lines; // after the target name line
    const char* box;   // nullptr: none

    friend void PrintTo(const PasswordCase& c, std::ostream* out) { *out << c.name; }
};

class HidePasswords : public HideFlow, public ::testing::WithParamInterface<PasswordCase>
{};

TEST_P(HidePasswords, RefusedPasswordStopsBeforeAnyWork)
{
    const PasswordCase& c = GetParam();
    chooseFiles(secret, carrier);
    forgetSoFar();
    const QString target = scratch("pics/out.bmp");
    dialogs.queueFileAnswer(target);
    dialogs.queueInputAnswer(c.password);
    dialogs.queueInputAnswer(c.retyped);

    invoke("hideSecret");

    EXPECT_EQ(newLines().mid(1), c.lines);
    QList<ShownDialog> refusals = messageBoxes();
    refusals.removeIf([](const ShownDialog& box) { return box.buttons == MessageButtons::YesNo; });
    if (c.box == nullptr) {
        EXPECT_TRUE(refusals.isEmpty());
    } else {
        ASSERT_EQ(refusals.size(), 1);
        EXPECT_EQ(refusals[0].text, c.box);
        EXPECT_EQ(refusals[0].icon, MessageIcon::Information);
        EXPECT_EQ(refusals[0].title, Title);
    }
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(busyRaised, 0);
    EXPECT_EQ(mainWindow->steps().secretPath(), secret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
    expectInputsUntouched();
}

const QStringList LengthLines{"--the length of the password", "must be between 5 and 12"};
const QStringList NotTheSame{"--the passwords are not the same"};
const QStringList NoPassword{"--have not input password"};
const QStringList CancelledByUser{"--Hide process is cancelled by user"};

INSTANTIATE_TEST_SUITE_P(
    Cases, HidePasswords,
    ::testing::Values(
        PasswordCase{"Cancelled", "", "", NoPassword, nullptr},
        PasswordCase{"FourCharacters", "abcd", "abcd", LengthLines,
                     "The length of the password is invalid"},
        PasswordCase{"ThirteenCharacters", "abcdefghijklm", "abcdefghijklm", LengthLines,
                     "The length of the password is invalid"},
        // Characters count, not bytes: four letters of eight bytes are too few.
        PasswordCase{"FourWideCharacters", "\u00e9t\u00e9s", "\u00e9t\u00e9s", LengthLines,
                     "The length of the password is invalid"},
        PasswordCase{"RetypeDiffers", "tulip", "tulpi", NotTheSame,
                     "The two passwords are not the same"},
        PasswordCase{"RetypeCancelled", "tulip", "", NoPassword, nullptr},
        PasswordCase{"ControlCharacter",
                     "tu\tlip",
                     "tu\tlip",
                     {"--the password contains a control character"},
                     "The password must not contain a NUL or other control character"},
        // The next three pass both questions and reach the confirmation, which
        // the scripted dialogs answer No.
        PasswordCase{"FiveCharacters", "abcde", "abcde", CancelledByUser, nullptr},
        PasswordCase{"TwelveCharacters", "abcdefghijkl", "abcdefghijkl", CancelledByUser, nullptr},
        PasswordCase{"TwelveWideCharacters",
                     "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
                     "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
                     CancelledByUser, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HideFlow, MissingChoiceLeadsStraightIntoItsStep)
{
    invoke("hideSecret");
    ASSERT_EQ(messageBoxes().size(), 1);
    EXPECT_EQ(messageBoxes()[0].text, "select the secret file need to be hidden first  ");
    EXPECT_EQ(messageBoxes()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(newLines(), QStringList{"--not select the source file"});
    EXPECT_EQ(dialogTitles().last(), "select the secret file need to be hidden");

    dialogs.queueFileAnswer(secret);
    invoke("chooseSecret");
    forgetSoFar();
    invoke("hideSecret");
    ASSERT_EQ(messageBoxes().size(), 1);
    EXPECT_EQ(messageBoxes()[0].text, "select a carrier file first  ");
    EXPECT_EQ(messageBoxes()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(newLines(), QStringList{"--not select the carrier file"});
    EXPECT_EQ(dialogTitles().last(), "select a carrier file");
}

TEST_F(HideFlow, CancelledTargetDialogKeepsTheChoices)
{
    chooseFiles(secret, carrier);
    forgetSoFar();
    invoke("hideSecret");
    EXPECT_EQ(newLines(), QStringList{"--not name a target file"});
    EXPECT_TRUE(messageBoxes().isEmpty());
    EXPECT_EQ(mainWindow->steps().secretPath(), secret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
}

// A failure after the confirmation is told, never passed off as done, and leaves
// the files and the choices as they were.
TEST_F(HideFlow, FailedWriteEndsCleanlyWithItsReason)
{
    const struct
    {
        const char* name;
        std::function<void()> breakSomething;
        QString target;
        const char* reason;
    } failures[] = {
        {"target folder missing", [] {}, scratch("gone/out.bmp"), "No such file or directory"},
        {"carrier removed after it was chosen",
         [this] { ASSERT_TRUE(QFile::rename(carrier, carrier + ".moved")); }, scratch("pics/o.bmp"),
         "No such file or directory"},
        {"secret removed after it was chosen",
         [this] { ASSERT_TRUE(QFile::rename(secret, secret + ".moved")); }, scratch("pics/o.bmp"),
         "No such file or directory"},
    };
    for (const auto& failure : failures) {
        chooseFiles(secret, carrier);
        failure.breakSomething();
        // Put back what was moved once the step has failed, for the next case.
        const auto putBack = qScopeGuard([this] {
            for (const QString& path : {secret, carrier}) {
                if (!QFile::exists(path)) {
                    QFile::rename(path + ".moved", path);
                }
            }
        });
        forgetSoFar();
        busyRaised = 0;
        queueHide(failure.target, "tulip");

        invoke("hideSecret");

        const QStringList lines = newLines();
        ASSERT_EQ(lines.size(), 3) << failure.name;
        EXPECT_EQ(lines[1], "--hiding...");
        EXPECT_TRUE(lines[2].startsWith("--failed: ")) << lines[2].toStdString();
        EXPECT_TRUE(lines[2].endsWith(failure.reason)) << lines[2].toStdString();
        ASSERT_EQ(messageBoxes().size(), 2) << failure.name;
        EXPECT_EQ(messageBoxes()[1].text, lines[2].mid(10));
        EXPECT_EQ(messageBoxes()[1].icon, MessageIcon::Stop);
        EXPECT_EQ(messageBoxes()[1].title, Title);
        EXPECT_FALSE(QFile::exists(failure.target));
        EXPECT_EQ(busyRaised, 1);
        EXPECT_FALSE(mainWindow->steps().isBusy());
        EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
        EXPECT_EQ(mainWindow->steps().secretPath(), secret);
        EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
        EXPECT_EQ(readFile(secret + ".moved") + readFile(secret), secretBytes);
        EXPECT_EQ(readFile(carrier + ".moved") + readFile(carrier), carrierBytes);
        EXPECT_TRUE(leftoverWorkFiles().isEmpty());
    }
}

} // namespace
} // namespace zorvane::test
