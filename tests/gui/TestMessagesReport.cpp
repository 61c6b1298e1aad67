// SPDX-License-Identifier: MIT
#include "MainWindowFixture.h"
#include "identity/AppInfo.h"
#include "settings/IniSettings.h"
#include "ui/QtText.h"
#include "ui/ReportTime.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

namespace zorvane::test {
namespace {

using MessagesReport = MainWindowFixture;

// Ends every line, including the last, with CR LF, the form the report file is checked against.
// For example, {"a", "b"} gives "a\r\nb\r\n".
QByteArray FileLines(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines) {
        text += line.toUtf8() + "\r\n";
    }
    return text;
}

// Reads the SaveMsg key of the Option section from the settings file, so a test can see whether
// the toggle was written there.
std::string SaveMsgSetting(const QString& settingsPath)
{
    return IniSettings::ReadSetting(settingsPath.toStdString(), "Option", "SaveMsg");
}

TEST_F(MessagesReport, AutoSaveAppendsEveryLineAfterEarlierRuns)
{
    // Auto-save is on from the start, and the report file already holds a line from an earlier
    // run.
    writeFile(settingsPath(), "[Option]\nSaveMsg=True\n");
    writeFile(reportPath(), "earlier run\r\n");
    startMainWindow();
    mainWindow->report("--done.");
    mainWindow->report("");

    // Two startup lines plus the two reported; the empty report still adds a line.
    EXPECT_EQ(reportLines().size(), 4);
    EXPECT_EQ(reportLines().last(), line(""));
    // The earlier content is kept, and every line of this run is appended after it, the startup
    // lines included.
    EXPECT_EQ(readFile(reportPath()), "earlier run\r\n" + FileLines(reportLines()));
}

TEST_F(MessagesReport, AutoSaveSwitchedOnMidRunWritesOnlyLaterLines)
{
    startMainWindow();
    mainWindow->report("--before");
    // With auto-save off, reporting creates no file.
    EXPECT_FALSE(QFile::exists(reportPath()));

    // Each toggle writes the new value to the settings file at once.
    trigger("autoSaveReportItem");
    EXPECT_TRUE(child<QAction>("autoSaveReportItem")->isChecked());
    EXPECT_EQ(SaveMsgSetting(settingsPath()), "True");
    mainWindow->report("--while on");

    trigger("autoSaveReportItem");
    EXPECT_EQ(SaveMsgSetting(settingsPath()), "False");
    mainWindow->report("--after");

    // Only the line reported while auto-save was on reaches the file.
    EXPECT_EQ(readFile(reportPath()), FileLines({line("--while on")}));
    // Two startup lines and the three reported ones make five.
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
    // With auto-save on, the file starts afresh holding only the erase line. With it off, the file
    // is removed, and its contents are expected to read as empty.
    const Case cases[] = {
        {"auto-save on", true, FileLines({line("--Messages Report has been erased")})},
        {"auto-save off", false, {}},
    };
    // Each case rewrites both files and starts a new window, so the cases do not affect each
    // other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(settingsPath(), c.autoSave ? "[Option]\nSaveMsg=True\n" : "");
        writeFile(reportPath(), "earlier run\r\n");
        startMainWindow();
        const QStringList before = reportLines();

        trigger("eraseReportItem");

        // Erase keeps the list as it was and adds a line saying so.
        EXPECT_EQ(reportLines(), before + QStringList{line("--Messages Report has been erased")});
        EXPECT_EQ(QFile::exists(reportPath()), c.autoSave);
        EXPECT_EQ(readFile(reportPath()), c.fileAfter);
    }
}

TEST_F(MessagesReport, EraseAndDoubleClickDoNothingWhileBusy)
{
    writeFile(reportPath(), "earlier run\r\n");
    startMainWindow();
    // Simulates an operation in progress, during which both commands must do nothing.
    mainWindow->steps().raiseBusyFlag();
    const QStringList before = reportLines();

    trigger("eraseReportItem");
    // Calls the method a double-click on a report line would run.
    invoke("showReportLine");

    EXPECT_EQ(reportLines(), before);
    EXPECT_EQ(readFile(reportPath()), "earlier run\r\n");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MessagesReport, EraseThatFailsSaysSoInsteadOfClaimingSuccess)
{
    // A folder in the report file's place cannot be deleted as a file.
    ASSERT_TRUE(QDir().mkpath(reportPath() + "/keep"));
    startMainWindow();

    trigger("eraseReportItem");

    const QString last = reportLines().last();
    // Only the start is compared, because the error text after ": " comes from the system.
    EXPECT_TRUE(last.startsWith(line("--cannot erase the Messages Report " + reportPath() + ": ")))
        << last.toStdString();
    EXPECT_FALSE(reportLines().contains(line("--Messages Report has been erased")));
    EXPECT_TRUE(QFileInfo(reportPath()).isDir());
}

TEST_F(MessagesReport, DoubleClickAndEnterShowTheLineItself)
{
    startMainWindow();
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    auto* list = child<QListWidget>("reportList");
    // The click points are the centre of the first report line, the start line.
    const QRect firstLine = list->visualItemRect(list->item(0));

    // A real double-click: the first press selects the line, the second opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, firstLine.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, firstLine.center());

    // The dialog is recorded, not shown, so its title, text, icon and buttons can be checked.
    ASSERT_EQ(dialogs.shown().size(), 1);
    const ShownDialog& box = dialogs.shown().first();
    EXPECT_EQ(box.kind, ShownDialog::Kind::Message);
    EXPECT_EQ(box.text, line("--  start  " + ToQString(appinfo::Title)));
    EXPECT_EQ(box.title, "Zorvane Message");
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);

    // Enter on the current line does what the double-click did.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().last().text, line("--  start  " + ToQString(appinfo::Title)));
}

TEST(ReportTime, FollowsTheLocalesTimeFormatWithoutTheTimeZone)
{
    // One fixed afternoon time, formatted under four locales. The cases cover a 12-hour clock and
    // a dot separator, and no case shows a time zone.
    const QTime afternoon(14, 5, 9);
    const std::pair<QLocale, QString> cases[] = {
        {QLocale::c(), "14:05:09"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2:05:09 PM"},
        {QLocale(QLocale::German, QLocale::Germany), "14:05:09"},
        {QLocale(QLocale::Finnish, QLocale::Finland), "14.05.09"},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(ReportTimeText(afternoon, locale), expected) << locale.name().toStdString();
    }
}

TEST_F(MessagesReport, NewLineIsSelectedAfterTheUserScrolledUp)
{
    startMainWindow();
    mainWindow->show();
    auto* list = child<QListWidget>("reportList");
    // Thirty more lines are added so that the list scrolls, and then the user goes back to the
    // top.
    for (int i = 0; i < 30; ++i) {
        mainWindow->report(QString("--line %1").arg(i));
    }
    list->setCurrentRow(0);
    list->scrollToTop();

    mainWindow->report("--newest");

    // The newest line becomes current and is scrolled into view, so its rectangle meets the
    // viewport.
    EXPECT_EQ(list->currentRow(), list->count() - 1);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->currentItem())));
}

TEST_F(MessagesReport, UnwritableReportFileIsToldOnceAndTheProgramGoesOn)
{
    writeFile(settingsPath(), "[Option]\nSaveMsg=True\n");
    // A directory in the report file's place makes every save fail.
    ASSERT_TRUE(QDir().mkpath(reportPath()));
    startMainWindow();
    mainWindow->report("--later");

    const QString notice = line("--cannot save the Messages Report to " + reportPath() + ": ");
    const QStringList lines = reportLines();
    // The notice is the only line added beyond the usual ones, so the failure is reported once
    // even though "--later" also failed to save. It sits between the start line and the
    // "Messages-" line.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], line("--  start  " + ToQString(appinfo::Title)));
    EXPECT_TRUE(lines[1].startsWith(notice)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(line("--  Messages-  ")));
    EXPECT_EQ(lines[3], line("--later"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "the notice does not block";
}

} // namespace
} // namespace zorvane::test
