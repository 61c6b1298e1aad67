// SPDX-License-Identifier: MIT
#include "FlowFixture.h"
#include "identity/AppInfo.h"
#include "platform/AppFolders.h"
#include "platform/InstanceChannel.h"
#include "platform/SingleInstance.h"
#include "tests/support/ScriptedDialogService.h"
#include "ui/QtText.h"
#include "ui/SingleInstanceCheck.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvane::test {
namespace {

class SingleCopy : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    [[nodiscard]] QString appFolder() const { return m_root.path() + "/app/"; }

private:
    QTemporaryDir m_root;
};

TEST_F(SingleCopy, ApplicationFolderIsCreatedPrivate)
{
    ASSERT_TRUE(AppFolders::preparePrivateFolder(appFolder()));
    struct stat info
    {};
    ASSERT_EQ(::stat(appFolder().toUtf8().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_FALSE(AppFolders::preparePrivateFolder("/")) << "never make the root private";
    EXPECT_EQ(AppFolders::withTrailingSlash("/a/b"), "/a/b/");
    EXPECT_EQ(AppFolders::withTrailingSlash("/a/b//"), "/a/b/");
    EXPECT_EQ(AppFolders::withTrailingSlash("/"), "/");
}

TEST_F(SingleCopy, SecondCopyIsToldAndStops)
{
    ASSERT_TRUE(AppFolders::preparePrivateFolder(appFolder()));
    SingleInstance first(appFolder());
    ScriptedDialogService dialogs;
    ASSERT_TRUE(SingleInstanceCheck::mayStart(first, dialogs));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    SingleInstance second(appFolder());
    EXPECT_FALSE(SingleInstanceCheck::mayStart(second, dialogs));

    ASSERT_EQ(dialogs.shown().size(), 1);
    const ShownDialog& box = dialogs.shown().first();
    EXPECT_EQ(box.text, "Zorvane is already running! ");
    EXPECT_EQ(box.title, ToQString(appinfo::Title));
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(QDir(appFolder()).entryList(QDir::Files), QStringList{"zorvane.lock"})
        << "the second copy touches nothing else";
}

TEST_F(SingleCopy, LockOfACrashedCopyIsTakenOver)
{
    ASSERT_TRUE(AppFolders::preparePrivateFolder(appFolder()));
    // A child process takes the lock and dies without releasing it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(appFolder() + SingleInstance::LockFileName);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(appFolder() + SingleInstance::LockFileName));

    SingleInstance next(appFolder());
    EXPECT_TRUE(next.tryAcquire());
}

using SecondStart = FlowFixture;

TEST_F(SecondStart, FilesOfASecondStartGoToTheRunningWindow)
{
    start();
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(
        appFolder(), [this](const QStringList& paths) { mainWindow->receiveFiles(paths); }));
    const QString secret = makeFile("docs/notes.txt", 500);
    const QString carrier = makeFile("pics/cat.bmp", 3000);

    // The second start: the lock is taken, so the files go over the socket instead of
    // the message.
    SingleInstance first(appFolder());
    ASSERT_TRUE(first.tryAcquire());
    SingleInstance second(appFolder());
    ScriptedDialogService secondDialogs;
    std::future<bool> started = std::async(std::launch::async, [&] {
        return SingleInstanceCheck::mayStart(second, secondDialogs, [&] {
            return InstanceChannel::send(appFolder(), {secret, carrier});
        });
    });
    EXPECT_TRUE(QTest::qWaitFor([this] { return !mainWindow->steps().carrierPath().isEmpty(); }));
    EXPECT_FALSE(started.get()) << "the second start ends";
    EXPECT_TRUE(secondDialogs.shown().isEmpty()) << "and says nothing";

    EXPECT_EQ(mainWindow->steps().secretPath(), secret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
    EXPECT_TRUE(mainWindow->isVisible()) << "the window comes forward";
    EXPECT_FALSE(InstanceChannel::send(scratch("nobody/"), {secret})) << "no copy listens there";
}

TEST_F(SecondStart, SecondStartWithoutFilesOnlyShowsItsBox)
{
    start();
    bool reached = false;
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(appFolder(), [this, &reached](const QStringList& paths) {
        reached = true;
        mainWindow->receiveFiles(paths);
    }));
    mainWindow->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return mainWindow->isMinimized(); }));
    forgetSoFar();

    SingleInstance first(appFolder());
    ASSERT_TRUE(first.tryAcquire());
    SingleInstance second(appFolder());
    ScriptedDialogService secondDialogs;
    std::future<bool> started = std::async(std::launch::async, [&] {
        return SingleInstanceCheck::mayStart(
            second, secondDialogs, [&] { return InstanceChannel::handOver(appFolder(), {}); });
    });
    while (started.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        QTest::qWait(10);
    }
    EXPECT_FALSE(started.get());
    ASSERT_EQ(secondDialogs.shown().size(), 1);
    EXPECT_EQ(secondDialogs.shown().first().text, "Zorvane is already running! ");
    QTest::qWait(100);
    EXPECT_FALSE(reached) << "nothing is sent to the running copy";

    // Nor would an empty hand-over change the running window.
    mainWindow->receiveFiles({});
    QTest::qWait(100);
    EXPECT_TRUE(mainWindow->isMinimized()) << "the running window is left as it is";
    EXPECT_TRUE(newLines().isEmpty()) << "nothing is chosen";
    EXPECT_TRUE(mainWindow->steps().secretPath().isEmpty());
}

// Files handed over while the hide asks for its password wait until the hide is over:
// it writes the target it would write without them, and they open afterwards.
TEST_F(SecondStart, FilesHandedOverDuringAPasswordBoxOpenAfterTheFlow)
{
    start();
    const QString secret = makeFile("docs/notes.txt", 500);
    const QString carrier = makeFile("pics/cat.bmp", 3000);
    const QString later = makeFile("docs/later.txt", 300, 'b');
    const QString target = scratch("pics/~cat.bmp");
    chooseFiles(secret, carrier);
    forgetSoFar();
    queueHide(target, "pa55word");
    // The target's file dialog, then the password box.
    dialogs.whileNextShown([this, later] {
        dialogs.whileNextShown([this, later] { mainWindow->receiveFiles({later}); });
    });
    invoke("hideSecret");

    const auto header = headerOf(target, "pa55word");
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->secretName, "notes.txt");
    EXPECT_TRUE(mainWindow->steps().secretPath().isEmpty()) << "nothing opened inside the flow";
    ASSERT_TRUE(
        QTest::qWaitFor([this, later] { return mainWindow->steps().secretPath() == later; }));
    const QStringList lines = newLines();
    EXPECT_EQ(lines.indexOf(QRegularExpression("--select the source file +later\\.txt *")),
              lines.size() - 1)
        << lines.join('|').toStdString();
}

} // namespace
} // namespace zorvane::test
