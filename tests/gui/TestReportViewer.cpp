#include "DesktopFixture.h"
#include "ui/FrmMsg.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace zorvane::testing {
namespace {

class ReportViewer : public DesktopFixture
{
protected:
    FrmMsg* open()
    {
        trigger("mnuViewMsg");
        return window<FrmMsg>("frmMsg");
    }
};

TEST_F(ReportViewer, WithoutReportFileSaysSo)
{
    startDesktopForm();
    FrmMsg* viewer = open();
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
    startDesktopForm();

    FrmMsg* viewer = open();
    ASSERT_NE(viewer, nullptr);

    const QString expected = QString::fromUtf8("09:00:00 --select the source file   café.txt\n") +
                             reportLines().join('\n') + '\n';
    EXPECT_EQ(viewer->text(), expected);
}

TEST_F(ReportViewer, EmptyReportFileGivesAnEmptyBox)
{
    writeFile(reportPath(), "");
    startDesktopForm();
    FrmMsg* viewer = open();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->text(), "");
}

TEST_F(ReportViewer, LinesAddedLaterAppearOnlyAfterReopening)
{
    writeFile(settingsPath(), "[Option]\nSaveMsg=True\n");
    startDesktopForm();
    FrmMsg* viewer = open();
    ASSERT_NE(viewer, nullptr);
    const QString firstText = viewer->text();

    form->Display_stateList("--later");
    EXPECT_EQ(open(), viewer) << "only brought to the front";
    EXPECT_EQ(viewer->text(), firstText);

    viewer->close();
    settle();
    FrmMsg* reopened = open();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->text().endsWith(line("--later") + '\n'));
}

TEST_F(ReportViewer, DoesNothingWhileBusy)
{
    writeFile(reportPath(), "earlier run\r\n");
    startDesktopForm();
    form->raiseBusyFlag();

    EXPECT_EQ(open(), nullptr);
}

TEST_F(ReportViewer, KeepsTheCurrentFolder)
{
    startDesktopForm();
    ASSERT_TRUE(QDir::setCurrent(scratchFolder()));
    const QString before = QDir::currentPath();

    ASSERT_NE(open(), nullptr);

    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(ReportViewer, UnreadableReportFileSaysWhy)
{
    // A folder in the report file's place exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(reportPath()));
    startDesktopForm();

    FrmMsg* viewer = open();
    ASSERT_NE(viewer, nullptr);

    EXPECT_TRUE(
        viewer->text().startsWith("The Messages Report file " + reportPath() + " cannot be read: "))
        << viewer->text().toStdString();
}

TEST_F(ReportViewer, TextBoxFillsTheWindowAtAnySize)
{
    writeFile(reportPath(), QByteArray(400, 'x') + "\r\n");
    startDesktopForm();
    FrmMsg* viewer = open();
    ASSERT_NE(viewer, nullptr);
    auto* text1 = viewer->findChild<QPlainTextEdit*>("Text1");

    for (const QSize size : {QSize(313, 169), QSize(600, 400), QSize(120, 80)}) {
        viewer->resize(size);
        settle();
        EXPECT_EQ(text1->geometry(), viewer->rect()) << size.width() << "x" << size.height();
    }
    EXPECT_EQ(text1->lineWrapMode(), QPlainTextEdit::NoWrap) << "long lines scroll sideways";
    EXPECT_TRUE(text1->horizontalScrollBar()->isVisible());
}

} // namespace
} // namespace zorvane::testing
