#include "FormFixture.h"
#include "settings/IniSettings.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

namespace zorvane::testing {
namespace {

using MessagesReport = FormFixture;

QByteArray FileLines(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines) {
        text += line.toUtf8() + "\r\n";
    }
    return text;
}

std::string SaveMsgSetting(const QString& settingsPath)
{
    return IniSettings::ReadSetting(settingsPath.toStdString(), "Option", "SaveMsg");
}

TEST_F(MessagesReport, AutoSaveAppendsEveryLineAfterEarlierRuns)
{
    writeFile(settingsPath(), "[Option]\nSaveMsg=True\n");
    writeFile(reportPath(), "earlier run\r\n");
    startForm();
    form->Display_stateList("--done.");
    form->Display_stateList("");

    EXPECT_EQ(reportLines().size(), 4);
    EXPECT_EQ(reportLines().last(), line(""));
    EXPECT_EQ(readFile(reportPath()), "earlier run\r\n" + FileLines(reportLines()));
}

TEST_F(MessagesReport, AutoSaveSwitchedOnMidRunWritesOnlyLaterLines)
{
    startForm();
    form->Display_stateList("--before");
    EXPECT_FALSE(QFile::exists(reportPath()));

    trigger("mnuSaveMsg");
    EXPECT_TRUE(child<QAction>("mnuSaveMsg")->isChecked());
    EXPECT_EQ(SaveMsgSetting(settingsPath()), "True");
    form->Display_stateList("--while on");

    trigger("mnuSaveMsg");
    EXPECT_EQ(SaveMsgSetting(settingsPath()), "False");
    form->Display_stateList("--after");

    EXPECT_EQ(readFile(reportPath()), FileLines({line("--while on")}));
    EXPECT_EQ(reportLines().size(), 5) << "the toggle itself adds no line";
}

TEST_F(MessagesReport, EraseLeavesTheListAndStartsTheFileAfresh)
{
    struct Case
    {
        const char* name;
        bool autoSave;
        QByteArray fileAfter;
    };
    const Case cases[] = {
        {"auto-save on", true, FileLines({line("--Messages Report has been erased")})},
        {"auto-save off", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(settingsPath(), c.autoSave ? "[Option]\nSaveMsg=True\n" : "");
        writeFile(reportPath(), "earlier run\r\n");
        startForm();
        const QStringList before = reportLines();

        trigger("mnuEraseMsg");

        EXPECT_EQ(reportLines(), before + QStringList{line("--Messages Report has been erased")});
        EXPECT_EQ(QFile::exists(reportPath()), c.autoSave);
        EXPECT_EQ(readFile(reportPath()), c.fileAfter);
    }
}

TEST_F(MessagesReport, EraseAndDoubleClickDoNothingWhileBusy)
{
    writeFile(reportPath(), "earlier run\r\n");
    startForm();
    form->raiseBusyFlag();
    const QStringList before = reportLines();

    trigger("mnuEraseMsg");
    invoke("stateList_DblClick");

    EXPECT_EQ(reportLines(), before);
    EXPECT_EQ(readFile(reportPath()), "earlier run\r\n");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MessagesReport, EraseThatFailsSaysSoInsteadOfClaimingSuccess)
{
    // A folder in the report file's place cannot be deleted as a file.
    ASSERT_TRUE(QDir().mkpath(reportPath() + "/keep"));
    startForm();

    trigger("mnuEraseMsg");

    const QString last = reportLines().last();
    EXPECT_TRUE(last.startsWith(line("--cannot erase the Messages Report " + reportPath() + ": ")))
        << last.toStdString();
    EXPECT_FALSE(reportLines().contains(line("--Messages Report has been erased")));
    EXPECT_TRUE(QFileInfo(reportPath()).isDir());
}

TEST_F(MessagesReport, DoubleClickShowsTheLineItself)
{
    startForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* list = child<QListWidget>("stateList");
    const QRect firstLine = list->visualItemRect(list->item(0));

    // A real double-click: the first press selects the line, the second opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, firstLine.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, firstLine.center());

    ASSERT_EQ(dialogs.shown().size(), 1);
    const ShownDialog& box = dialogs.shown().first();
    EXPECT_EQ(box.kind, ShownDialog::Kind::Message);
    EXPECT_EQ(box.text, line("--  start  Zorvane 1.1.0"));
    EXPECT_EQ(box.title, "Zorvane Message");
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
}

TEST_F(MessagesReport, NewLineIsSelectedAfterTheUserScrolledUp)
{
    startForm();
    form->show();
    auto* list = child<QListWidget>("stateList");
    for (int i = 0; i < 30; ++i) {
        form->Display_stateList(QString("--line %1").arg(i));
    }
    list->setCurrentRow(0);
    list->scrollToTop();

    form->Display_stateList("--newest");

    EXPECT_EQ(list->currentRow(), list->count() - 1);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->currentItem())));
}

TEST_F(MessagesReport, UnwritableReportFileIsToldOnceAndTheProgramGoesOn)
{
    writeFile(settingsPath(), "[Option]\nSaveMsg=True\n");
    ASSERT_TRUE(QDir().mkpath(reportPath()));
    startForm();
    form->Display_stateList("--later");

    const QString notice = line("--cannot save the Messages Report to " + reportPath() + ": ");
    const QStringList lines = reportLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], line("--  start  Zorvane 1.1.0"));
    EXPECT_TRUE(lines[1].startsWith(notice)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(line("--  Messages-  ")));
    EXPECT_EQ(lines[3], line("--later"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "the notice does not block";
}

} // namespace
} // namespace zorvane::testing
