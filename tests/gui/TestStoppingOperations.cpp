// SPDX-License-Identifier: MIT
#include "FlowFixture.h"
#include "flows/OperationOutcome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace zorvane::test {
namespace {

// Escape while an operation runs: the engine stops between two blocks, the files
// stay as they were and nothing is left behind.
class StoppingOperations : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        startActiveWindow();
        if (HasFatalFailure()) {
            return;
        }
        secret = makeFile("docs/notes.txt", 500, 's');
        plain = makeFile("pics/plain.bmp", 300000, 'c');
        hidden = scratch("pics/cat.bmp");
        hideWithEngine(secret, plain, hidden, "tulip");
        forgetSoFar();
    }

    // Escape is pressed as soon as the busy flag goes up, before the first block.
    void pressEscapeOnceBusy()
    {
        QObject::connect(mainWindow.get(), &MainWindow::busyChanged, mainWindow.get(),
                         [this](bool busy) {
                             if (busy) {
                                 QTest::keyClick(mainWindow.get(), Qt::Key_Escape);
                             }
                         });
    }

    [[nodiscard]] QStringList picturesFolder() const
    {
        return QDir(scratch("pics")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString secret;
    QString plain;
    QString hidden;
};

TEST_F(StoppingOperations, StoppedOperationLeavesTheFilesAsTheyWere)
{
    struct Case
    {
        const char* name;
        std::function<void()> run;
        const char* lineBeforeStop;
    };
    const Case cases[] = {
        {"hide",
         [this] {
             chooseFiles(secret, plain);
             queueHide(scratch("pics/~plain.bmp"), "tulip");
             invoke("hideSecret");
         },
         "--hiding..."},
        {"change password",
         [this] {
             dialogs.queueFileAnswer(hidden);
             dialogs.queueInputAnswer("tulip");
             dialogs.queueMessageAnswer(MessageAnswer::Yes);
             dialogs.queueInputAnswer("daisy");
             dialogs.queueInputAnswer("daisy");
             trigger("changePasswordItem");
         },
         "--changing..."},
        {"clean",
         [this] {
             dialogs.queueFileAnswer(hidden);
             dialogs.queueInputAnswer("tulip");
             dialogs.queueMessageAnswer(MessageAnswer::Yes);
             trigger("cleanFileItem");
         },
         "--cleanning..."},
    };
    pressEscapeOnceBusy();
    const QByteArray hiddenBefore = readFile(hidden);
    const QByteArray plainBefore = readFile(plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetSoFar();
        c.run();

        EXPECT_EQ(newLines().mid(newLines().size() - 2),
                  (QStringList{c.lineBeforeStop, "--stopped"}));
        EXPECT_EQ(readFile(hidden), hiddenBefore);
        EXPECT_EQ(readFile(plain), plainBefore);
        EXPECT_EQ(picturesFolder(), (QStringList{"cat.bmp", "plain.bmp"}));
        EXPECT_TRUE(leftoverWorkFiles().isEmpty());
        EXPECT_FALSE(mainWindow->steps().isBusy());
        EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
        EXPECT_EQ(messageBoxes().size(), 1) << "the confirmation only: a stop needs no box";
    }
    EXPECT_TRUE(headerOf(hidden, "tulip").has_value()) << "the old password still opens it";
    EXPECT_EQ(mainWindow->steps().secretPath(), secret) << "a stopped hide keeps the choices";
}

// Escape always gets an answer in the report: "--stopped" while something can still
// stop, or that the file is already written once nothing can.
TEST_F(StoppingOperations, EscapeGetsAnAnswerInEveryPhase)
{
    const QString target = scratch("pics/~plain.bmp");
    auto* reportList = child<QListWidget>("reportList");
    ASSERT_NE(reportList, nullptr);
    enum class Phase
    {
        BeforeTheWork,
        DuringTheBlocks,
        FinalPhase,
    };
    struct Case
    {
        const char* name;
        Phase phase;
        bool sealed;
    };
    const Case cases[] = {
        {"before the work", Phase::BeforeTheWork, false},
        {"during the blocks", Phase::DuringTheBlocks, false},
        {"final phase", Phase::FinalPhase, false},
        {"sealed key derivation", Phase::BeforeTheWork, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        if (mainWindow->findChild<QAction*>("sealItem")->isChecked() != c.sealed) {
            trigger("sealItem");
        }
        chooseFiles(secret, plain);
        queueHide(target, c.sealed ? "a passphrase of many words" : "tulip");
        forgetSoFar();
        QString statusWhenPressed;
        const auto press = [&] {
            QTest::keyClick(mainWindow.get(), Qt::Key_Escape);
            statusWhenPressed = child<QLabel>("statusPanel")->text();
        };
        QMetaObject::Connection connection;
        if (c.phase == Phase::FinalPhase) {
            // The target is written once its path is in the report.
            connection = QObject::connect(
                reportList->model(), &QAbstractItemModel::rowsInserted, mainWindow.get(), [&] {
                    if (reportList->count() > 0 &&
                        reportList->item(reportList->count() - 1)->text().endsWith(target)) {
                        press();
                    }
                });
        } else {
            connection = QObject::connect(mainWindow.get(), &MainWindow::busyChanged,
                                          mainWindow.get(), [&](bool busy) {
                                              if (!busy) {
                                                  return;
                                              }
                                              if (c.phase == Phase::BeforeTheWork) {
                                                  press();
                                              } else {
                                                  QTimer::singleShot(0, mainWindow.get(), press);
                                              }
                                          });
        }
        invoke("hideSecret");
        QObject::disconnect(connection);

        EXPECT_EQ(statusWhenPressed, StoppingStatus) << "the wait says what it waits for";
        const QStringList lines = newLines();
        const bool stopped = lines.last() == "--stopped";
        const QStringList tooLate{target, "--too late to stop: the file is already written"};
        if (c.phase == Phase::DuringTheBlocks) {
            // Where the blocks end depends on the machine: either answer is right.
            EXPECT_TRUE(stopped || lines.join('\n').contains(tooLate.join('\n')))
                << lines.join('\n').toStdString();
        } else if (c.phase == Phase::FinalPhase) {
            EXPECT_TRUE(lines.join('\n').contains(tooLate.join('\n')))
                << lines.join('\n').toStdString();
            EXPECT_EQ(lines.last(), "--done.");
            EXPECT_TRUE(QFile::exists(target));
        } else {
            EXPECT_TRUE(stopped) << lines.join('\n').toStdString();
            EXPECT_FALSE(QFile::exists(target));
        }
        EXPECT_EQ(QFile::exists(target), !stopped);
        EXPECT_TRUE(leftoverWorkFiles().isEmpty());
    }
}

// A sealed file's password check derives its key before the operation starts, and
// nothing can stop that: the status panel says so while it lasts.
TEST_F(StoppingOperations, SealedKeyCheckSaysThatItCannotBeStopped)
{
    const QString sealed = scratch("pics/~plain.bmp");
    const QString password = "a passphrase of many words";
    trigger("sealItem");
    chooseFiles(secret, plain);
    queueHide(sealed, password);
    invoke("hideSecret");
    ASSERT_TRUE(QFile::exists(sealed));

    QStringList statusTexts;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, mainWindow.get(), [&] {
        const QString text = child<QLabel>("statusPanel")->text();
        if (statusTexts.isEmpty() || statusTexts.last() != text) {
            statusTexts << text;
        }
    });
    watch.start(20);
    dialogs.queueFileAnswer(sealed);
    dialogs.queueInputAnswer(password);
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
    trigger("cleanFileItem");
    watch.stop();

    EXPECT_TRUE(statusTexts.contains(KeyCheckStatus)) << statusTexts.join('|').toStdString();
    EXPECT_NE(child<QLabel>("statusPanel")->text(), KeyCheckStatus) << "gone once it is done";
    EXPECT_EQ(newLines().last(), "--done.");
}

TEST_F(StoppingOperations, ClosingDuringAnOperationIsIgnoredAndTheWorkGoesOn)
{
    chooseFiles(secret, plain);
    queueHide(scratch("pics/~plain.bmp"), "tulip");
    bool closedWhileBusy = true;
    QObject::connect(mainWindow.get(), &MainWindow::busyChanged, mainWindow.get(),
                     [this, &closedWhileBusy](bool busy) {
                         if (busy) {
                             closedWhileBusy = mainWindow->close();
                         }
                     });
    forgetSoFar();
    invoke("hideSecret");

    EXPECT_FALSE(closedWhileBusy);
    EXPECT_EQ(messageBoxes().size(), 1) << "the confirmation only: no question on closing";
    EXPECT_EQ(newLines().last(), "--done.");
    EXPECT_TRUE(headerOf(scratch("pics/~plain.bmp"), "tulip").has_value());
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(endProgramCalls, 0);

    EXPECT_TRUE(mainWindow->close()) << "once the work is done, closing ends the program";
    EXPECT_EQ(endProgramCalls, 1);
}

} // namespace
} // namespace zorvane::test
