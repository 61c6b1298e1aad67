// SPDX-License-Identifier: MIT
#include "FlowFixture.h"
#include "engine/format/PasswordScramble.h"
#include "engine/format/RepeatingKeyXor.h"
#include "flows/OperationOutcome.h"
#include "settings/IniSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

// What unhide, change password and clean share: choosing a file with a hidden
// block, its password, the confirmation and the header check, and their refusals.
namespace zorvane::test {
namespace {

struct HiddenFileFlow
{
    const char* name;
    const char* command;
    const char* dialogTitle;
    const char* passwordTitle;
    const char* confirmation;
    const char* cancelledLine;
    const char* workingLine; // added before the header check; nullptr: none

    friend void PrintTo(const HiddenFileFlow& flow, std::ostream* out) { *out << flow.name; }
};

const HiddenFileFlow Unhide{"Unhide",
                            "unhideItem",
                            "select the carrier file from which you want to unhide",
                            "Input Password",
                            "Are you sure to Unhide?",
                            "--Unhide process is cancelled by user",
                            "--unhiding..."};
const HiddenFileFlow ChangePassword{
    "ChangePassword",
    "changePasswordItem",
    "select the carrier files which you want to change the password",
    "Input the old Password",
    "Are you sure to change?",
    "--the process is cancelled by user",
    nullptr};
const HiddenFileFlow Clean{
    "Clean",          "cleanFileItem",          "select the carrier file you want to clean",
    "Input Password", "Are you sure to clean?", "--clean process is cancelled by user",
    "--cleanning..."};

enum class Refusal
{
    DialogCancelled,
    NoSuchFile,
    TooSmall,
    NoPassword,
    AnsweredNo,
    WrongPassword,
    DamagedBlock,
};

const char* const RefusalNames[] = {"DialogCancelled", "NoSuchFile",    "TooSmall",    "NoPassword",
                                    "AnsweredNo",      "WrongPassword", "DamagedBlock"};

void PrintTo(Refusal refusal, std::ostream* out)
{
    *out << RefusalNames[static_cast<int>(refusal)];
}

class HiddenFileFlows : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        start();
        const QString secret = makeFile("docs/notes.txt", 40, 's');
        const QString plain = makeFile("pics/plain.bmp", 300, 'c');
        hidden = scratch("pics/cat.bmp");
        hideWithEngine(secret, plain, hidden, "tulip");
        hiddenBytes = readFile(hidden);
    }

    [[nodiscard]] bool unhiddenFileWritten() const
    {
        return !QDir(scratch("pics")).entryList({"!*"}, QDir::Files).isEmpty();
    }

    // A file whose header opens with "tulip" but announces more bytes than it has.
    QString makeDamaged()
    {
        QByteArray bytes = readFile(makeFile("pics/damaged.bmp", 340, 'd'));
        auto header = BuildHideHeader("notes.txt", 100000);
        EXPECT_TRUE(header.has_value());
        RepeatingKeyXor(PasswordScramble("tulip")).apply(*header, 0);
        bytes.append(header->data(), static_cast<qsizetype>(header->size()));
        const QString path = scratch("pics/damaged.bmp");
        writeFile(path, bytes);
        return path;
    }

    QString hidden;
    QByteArray hiddenBytes;
};

// The password boxes keep their titles and prompts; screen readers hear which file the
// password is for.
TEST_F(HiddenFileFlows, PasswordBoxesNameTheirFileToScreenReaders)
{
    using Boxes = QList<std::pair<QString, QString>>;
    const struct
    {
        HiddenFileFlow flow;
        Boxes boxes; // title and accessible name of each password box, in order
    } cases[] = {
        {Unhide, {{"Input Password", "Password for cat.bmp"}}},
        // The same password again, so that the block stays for the next flow.
        {ChangePassword,
         {{"Input the old Password", "Password for cat.bmp"},
          {"Input the new Password", "New password for cat.bmp"},
          {"Retype the new Password", "New password again for cat.bmp"}}},
        {Clean, {{"Input Password", "Password for cat.bmp"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flow.name);
        dialogs.clearShown();
        dialogs.queueFileAnswer(hidden);
        dialogs.queueInputAnswer("tulip");
        dialogs.queueMessageAnswer(MessageAnswer::Yes);
        for (qsizetype newPassword = 1; newPassword < c.boxes.size(); ++newPassword) {
            dialogs.queueInputAnswer("tulip");
        }
        trigger(c.flow.command);
        Boxes boxes;
        for (const ShownDialog& shown : dialogs.shown()) {
            if (shown.kind == ShownDialog::Kind::Input) {
                boxes.append({shown.title, shown.accessibleName});
            }
        }
        EXPECT_EQ(boxes, c.boxes);
    }
}

class HiddenFileRefusals : public HiddenFileFlows,
                           public ::testing::WithParamInterface<std::tuple<HiddenFileFlow, Refusal>>
{};

TEST_P(HiddenFileRefusals, RefusalIsToldAndChangesNothing)
{
    const auto& [flow, refusal] = GetParam();
    const QString selected = "--select the carrier file   cat.bmp";
    QString chosen = hidden;
    QStringList lines;
    QString box;
    MessageIcon icon = MessageIcon::None;
    switch (refusal) {
    case Refusal::DialogCancelled:
        chosen.clear();
        break;
    case Refusal::NoSuchFile:
        chosen = scratch("pics/typo.bmp");
        lines = QStringList{"--the file does not exist"};
        box = "The file\n  " + chosen + "\ndoes not exist";
        icon = MessageIcon::Stop;
        break;
    case Refusal::TooSmall:
        chosen = makeFile("pics/small.bmp", 99);
        lines = QStringList{"--the file is too small"};
        box = "the file must be more than 100Byte  ";
        icon = MessageIcon::Stop;
        break;
    case Refusal::NoPassword:
        lines = QStringList{selected, "--have not input password"};
        break;
    case Refusal::AnsweredNo:
        dialogs.queueInputAnswer("tulip");
        lines = QStringList{selected, flow.cancelledLine};
        break;
    case Refusal::WrongPassword:
        dialogs.queueInputAnswer("tulpi");
        dialogs.queueMessageAnswer(MessageAnswer::Yes);
        lines = QStringList{selected, "--This file has not hidden information in it",
                            "--or the password is wrong"};
        box = "This file has not hidden information in it or the password is wrong !";
        icon = MessageIcon::Exclamation;
        break;
    case Refusal::DamagedBlock:
        chosen = makeDamaged();
        dialogs.queueInputAnswer("tulip");
        dialogs.queueMessageAnswer(MessageAnswer::Yes);
        lines = QStringList{"--select the carrier file   damaged.bmp",
                            "--the hidden information in this file is damaged"};
        icon = MessageIcon::Stop;
        break;
    }
    if ((refusal == Refusal::WrongPassword || refusal == Refusal::DamagedBlock) &&
        flow.workingLine != nullptr) {
        lines.insert(1, flow.workingLine);
    }
    const QByteArray chosenBytes = readFile(chosen);
    dialogs.queueFileAnswer(chosen);

    trigger(flow.command);

    EXPECT_EQ(newLines(), lines);
    QList<ShownDialog> boxes = messageBoxes();
    boxes.removeIf([](const ShownDialog& shown) { return shown.buttons == MessageButtons::YesNo; });
    if (icon == MessageIcon::None) {
        EXPECT_TRUE(boxes.isEmpty());
    } else {
        ASSERT_EQ(boxes.size(), 1);
        if (!box.isEmpty()) {
            EXPECT_EQ(boxes[0].text, box);
        }
        EXPECT_EQ(boxes[0].icon, icon);
        EXPECT_EQ(boxes[0].title, Title);
    }
    if (refusal == Refusal::WrongPassword) {
        EXPECT_EQ(dialogTitles().count(flow.passwordTitle), 1) << "no new password is asked for";
    }
    EXPECT_EQ(readFile(hidden), hiddenBytes);
    EXPECT_EQ(readFile(chosen), chosenBytes);
    EXPECT_FALSE(unhiddenFileWritten());
    EXPECT_EQ(busyRaised, 0);
    EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
    EXPECT_TRUE(leftoverWorkFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenFileRefusals,
    ::testing::Combine(::testing::Values(Unhide, ChangePassword, Clean),
                       ::testing::Values(Refusal::DialogCancelled, Refusal::NoSuchFile,
                                         Refusal::TooSmall, Refusal::NoPassword,
                                         Refusal::AnsweredNo, Refusal::WrongPassword,
                                         Refusal::DamagedBlock)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" +
               RefusalNames[static_cast<int>(std::get<1>(info.param))];
    });

// A password shorter than any sealed block of version 3 can have never starts a key
// derivation: on an ordinary carrier large enough to hold such a block, a wrong one gets
// the answer at once, with no wait pointer and no status text, the report lines first
// and the box last.
TEST_F(HiddenFileFlows, ShortWrongPasswordIsAnsweredAtOnceOnALargeCarrier)
{
    const QString secret = makeFile("docs/notes.txt", 40, 's');
    const QString plain = makeFile("pics/big.bmp", 300 * 1024, 'c');
    const QString carrier = scratch("pics/bigcat.bmp");
    hideWithEngine(secret, plain, carrier, "tulip");
    const QByteArray carrierBytes = readFile(carrier);

    // Each report line with the number of message boxes other than the Yes/No
    // question shown before it.
    QList<std::pair<QString, qsizetype>> linesAndBoxesBefore;
    const auto boxesSoFar = [&] {
        return std::ranges::count_if(messageBoxes(), [](const ShownDialog& shown) {
            return shown.buttons != MessageButtons::YesNo;
        });
    };
    const QString prefix = line(QString());
    const QMetaObject::Connection lines = QObject::connect(
        child<QListWidget>("reportList")->model(), &QAbstractItemModel::rowsInserted,
        mainWindow.get(), [&](const QModelIndex&, int first, int) {
            const QString text = reportLines().at(first).mid(prefix.size());
            linesAndBoxesBefore.append({text, boxesSoFar()});
        });
    bool waitPointerSeen = false;
    bool statusSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, mainWindow.get(), [&] {
        waitPointerSeen = waitPointerSeen || QApplication::overrideCursor() != nullptr;
        statusSeen = statusSeen || statusText() == KeyCheckStatus;
    });
    watch.start(5);

    for (const HiddenFileFlow& flow : {Unhide, ChangePassword, Clean}) {
        for (const QString password : {"tulpi", "wrongpass123"}) {
            SCOPED_TRACE(std::string(flow.name) + " " + password.toStdString());
            forgetSoFar();
            linesAndBoxesBefore.clear();
            dialogs.queueFileAnswer(carrier);
            dialogs.queueInputAnswer(password);
            dialogs.queueMessageAnswer(MessageAnswer::Yes);
            trigger(flow.command);

            QList<std::pair<QString, qsizetype>> expected{
                {"--select the carrier file   bigcat.bmp", 0},
                {"--This file has not hidden information in it", 0},
                {"--or the password is wrong", 0}};
            if (flow.workingLine != nullptr) {
                expected.insert(1, {flow.workingLine, 0});
            }
            EXPECT_EQ(linesAndBoxesBefore, expected);
            ASSERT_EQ(boxesSoFar(), 1);
            EXPECT_EQ(messageBoxes().last().text,
                      "This file has not hidden information in it or the password is wrong !");
            EXPECT_FALSE(waitPointerSeen);
            EXPECT_FALSE(statusSeen);
            EXPECT_NE(statusText(), KeyCheckStatus);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(readFile(carrier), carrierBytes);
        }
    }
    QObject::disconnect(lines);
}

class HiddenFileFlowKinds : public HiddenFileFlows,
                            public ::testing::WithParamInterface<HiddenFileFlow>
{};

TEST_P(HiddenFileFlowKinds, AsksForTheFileThePasswordAndAConfirmation)
{
    const HiddenFileFlow& flow = GetParam();
    dialogs.queueFileAnswer(hidden);
    dialogs.queueInputAnswer("tulip");
    trigger(flow.command);

    const QList<ShownDialog> shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].kind, ShownDialog::Kind::FileOpen);
    EXPECT_EQ(shown[0].title, flow.dialogTitle);
    EXPECT_EQ(shown[0].filters, (QList<FileFilter>{{"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(shown[0].initialFolder, homeFolder());
    EXPECT_TRUE(shown[0].confirmOverwrite);
    EXPECT_EQ(shown[1].kind, ShownDialog::Kind::Input);
    EXPECT_EQ(shown[1].title, flow.passwordTitle);
    EXPECT_EQ(shown[1].text, "") << "no prompt, only the title";
    EXPECT_EQ(shown[2].kind, ShownDialog::Kind::Message);
    EXPECT_EQ(shown[2].text, flow.confirmation);
    EXPECT_EQ(shown[2].buttons, MessageButtons::YesNo);
    EXPECT_EQ(shown[2].icon, MessageIcon::Information);
    EXPECT_EQ(shown[2].title, Title);
}

TEST_P(HiddenFileFlowKinds, FolderIsRememberedOnceTheFilePassedTheSizeCheck)
{
    const auto lastFolder = [this] {
        return IniSettings::ReadSetting(settingsPath().toStdString(), "Star_up Folder",
                                        "Path_Name");
    };
    ASSERT_TRUE(
        IniSettings::WriteSetting(settingsPath().toStdString(), "Star_up Folder", "Path", "2"));
    dialogs.queueFileAnswer(makeFile("small/tiny.bmp", 99));
    trigger(GetParam().command);
    EXPECT_EQ(lastFolder(), homeFolder().toStdString());

    // The password is then cancelled; the folder stays remembered.
    dialogs.queueFileAnswer(hidden);
    trigger(GetParam().command);
    EXPECT_EQ(lastFolder(), scratch("pics").toStdString());
}

// A file that cannot be written ends the operation with its reason, and the file
// with the hidden block keeps every byte.
TEST_P(HiddenFileFlowKinds, FailedWriteEndsCleanlyAndKeepsTheFile)
{
    const HiddenFileFlow& flow = GetParam();
    if (!lockFolder(scratch("pics"))) {
        GTEST_SKIP() << "no way to make a folder refuse new files here";
    }
    // Clean cuts a file it may write in place; one it may not is replaced, which the
    // locked folder refuses.
    if (std::string_view(flow.name) == "Clean" && !lockFile(hidden)) {
        GTEST_SKIP() << "no way to make a file refuse writes here";
    }
    dialogs.queueFileAnswer(hidden);
    dialogs.queueInputAnswer("tulip");
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
    // Change password asks for the new one twice.
    dialogs.queueInputAnswer("orchid");
    dialogs.queueInputAnswer("orchid");

    trigger(flow.command);

    const QStringList lines = newLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith("--failed: ")) << lines.last().toStdString();
    EXPECT_FALSE(lines.contains("--done."));
    const QList<ShownDialog> boxes = messageBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last().text, lines.last().mid(10));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Stop);
    EXPECT_EQ(boxes.last().title, Title);
    EXPECT_EQ(readFile(hidden), hiddenBytes);
    EXPECT_FALSE(unhiddenFileWritten());
    EXPECT_EQ(busyRaised, 1);
    EXPECT_FALSE(mainWindow->steps().isBusy());
    EXPECT_EQ(mainWindow->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
    EXPECT_TRUE(leftoverWorkFiles().isEmpty()) << leftoverWorkFiles().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Flows, HiddenFileFlowKinds,
                         ::testing::Values(Unhide, ChangePassword, Clean),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvane::test
