// SPDX-License-Identifier: MIT
#include "DesktopFixture.h"
#include "ui/ReportViewer.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace zorvane::test {
namespace {

class ReportViewer : public DesktopFixture
{
protected:
    zorvane::ReportViewer* open()
    {
        trigger("viewReportItem");
        return window<zorvane::ReportViewer>("reportViewer");
    }
};

TEST_F(ReportViewer, WithoutReportFileSaysSo)
{
    startDesktopWindow();
    zorvane::ReportViewer* viewer = open();
    ASSERT_NE(viewer, nullptr);

    EXPECT_EQ(viewer->text(), "No Messages Report");
    EXPECT_EQ(viewer->windowTitle(), "Messages Report");
    EXPECT_EQ(viewer->size(), QSize(313, 169));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow()) << "modeless, beside the main window";
}

TEST_F(ReportViewer, ShowsTheLinesOfEarlierRunsFirst)
{
    writeFile(settingsPath(), "[Option]\nSaveMsg=True\n");
    writeFile(reportPath(), "09:00:00 --select the source file   caf\xc3\xa9.txt\r\n");
    startDesktopWindow();

    zorvane::ReportViewer* viewer = open();
    ASSERT_NE(viewer, nullptr);

    const QString expected = QString::fromUtf8("09:00:00 --select the source file   café.txt\n") +
                             reportLines().join('\n') + '\n';
    EXPECT_EQ(viewer->text(), expected);
}

TEST_F(ReportViewer, EmptyReportFileGivesAnEmptyBox)
{
    writeFile(reportPath(), "");
    startDesktopWindow();
    zorvane::ReportViewer* viewer = open();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->text(), "");
}

TEST_F(ReportViewer, LinesAddedLaterAppearOnlyAfterReopening)
{
    writeFile(settingsPath(), "[Option]\nSaveMsg=True\n");
    startDesktopWindow();
    zorvane::ReportViewer* viewer = open();
    ASSERT_NE(viewer, nullptr);
    const QString firstText = viewer->text();

    mainWindow->report("--later");
    EXPECT_EQ(open(), viewer) << "only brought to the front";
    EXPECT_EQ(viewer->text(), firstText);

    viewer->close();
    settle();
    zorvane::ReportViewer* reopened = open();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->text().endsWith(line("--later") + '\n'));
}

TEST_F(ReportViewer, DoesNothingWhileBusy)
{
    writeFile(reportPath(), "earlier run\r\n");
    startDesktopWindow();
    mainWindow->steps().raiseBusyFlag();

    EXPECT_EQ(open(), nullptr);
}

TEST_F(ReportViewer, KeepsTheCurrentFolder)
{
    startDesktopWindow();
    ASSERT_TRUE(QDir::setCurrent(scratchFolder()));
    const QString before = QDir::currentPath();

    ASSERT_NE(open(), nullptr);

    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(ReportViewer, UnreadableReportFileSaysWhy)
{
    // A folder in the report file's place exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(reportPath()));
    startDesktopWindow();

    zorvane::ReportViewer* viewer = open();
    ASSERT_NE(viewer, nullptr);

    EXPECT_TRUE(
        viewer->text().startsWith("The Messages Report file " + reportPath() + " cannot be read: "))
        << viewer->text().toStdString();
}

TEST_F(ReportViewer, TextBoxFillsTheWindowAtAnySize)
{
    writeFile(reportPath(), QByteArray(400, 'x') + "\r\n");
    startDesktopWindow();
    zorvane::ReportViewer* viewer = open();
    ASSERT_NE(viewer, nullptr);
    auto* reportText = viewer->findChild<QPlainTextEdit*>("reportText");

    for (const QSize size : {QSize(313, 169), QSize(600, 400), QSize(120, 80)}) {
        viewer->resize(size);
        settle();
        EXPECT_EQ(reportText->geometry(), viewer->rect()) << size.width() << "x" << size.height();
    }
    EXPECT_EQ(reportText->lineWrapMode(), QPlainTextEdit::NoWrap) << "long lines scroll sideways";
    EXPECT_TRUE(reportText->horizontalScrollBar()->isVisible());
}

} // namespace
} // namespace zorvane::test
