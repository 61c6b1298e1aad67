// SPDX-License-Identifier: MIT
#include "DesktopFixture.h"
#include "platform/QtTrayIcon.h"
#include "settings/IniSettings.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace zorvane::test {
namespace {

class TrayMode : public DesktopFixture
{
protected:
    MainWindow& startShown()
    {
        startDesktopWindow();
        mainWindow->show();
        settle();
        return *mainWindow;
    }

    [[nodiscard]] std::string storedTray() const
    {
        return IniSettings::ReadSetting(settingsPath().toStdString(), "Option", "Tray");
    }

    [[nodiscard]] bool inTray() const { return tray->isShown() && !mainWindow->isVisible(); }

    [[nodiscard]] QMenu* filesMenu() const { return child<QMenu>("filesMenu"); }
};

TEST_F(TrayMode, OptionGoesToTheTrayAtOnceAndIsStored)
{
    startShown();

    trigger("runOnTrayItem");
    settle();

    EXPECT_EQ(storedTray(), "True");
    EXPECT_TRUE(inTray());
    EXPECT_EQ(tray->tip(), "Zorvane");
    EXPECT_FALSE(tray->icon().isNull());

    // Clearing the option does not bring the window back.
    trigger("runOnTrayItem");
    settle();
    EXPECT_EQ(storedTray(), "False");
    EXPECT_TRUE(inTray());
}

TEST_F(TrayMode, WithoutTheOptionMinimizingStaysOnTheTaskbar)
{
    startShown();

    mainWindow->showMinimized();
    settle();

    EXPECT_TRUE(mainWindow->isMinimized());
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_FALSE(tray->isShown());
}

TEST_F(TrayMode, LeftPressRestoresAndTheNextMinimizeReturns)
{
    startShown();
    trigger("runOnTrayItem");
    settle();
    ASSERT_TRUE(inTray());

    tray->pressLeft();
    settle();

    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_FALSE(mainWindow->isMinimized());
    EXPECT_FALSE(tray->isShown());

    mainWindow->showMinimized();
    settle();
    EXPECT_TRUE(inTray());
    EXPECT_EQ(tray->addCount(), 2);
}

TEST_F(TrayMode, RightPressPopsUpTheFilesMenuWhoseItemsWorkWhileHidden)
{
    startShown();
    const QString secret = scratchFolder() + "notes.txt";
    writeFile(secret, "a secret of some length");
    trigger("runOnTrayItem");
    settle();

    const QPoint pointer(100, 80); // where the whole menu fits on the screen
    QCursor::setPos(pointer);
    tray->pressRight();
    QMenu* menu = filesMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->title(), "&Files");
    EXPECT_EQ(menu->pos(), pointer) << "its top-left corner at the pointer";

    dialogs.queueFileAnswer(secret);
    child<QAction>("chooseSecretItem")->trigger();
    menu->close();
    settle();

    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown()[0].title, "select the secret file need to be hidden");
    EXPECT_TRUE(inTray()) << "the window stays hidden";

    tray->pressLeft();
    EXPECT_EQ(mainWindow->steps().secretPath(), secret)
        << "the choice is there when the window is back";
}

TEST_F(TrayMode, ExitFromThePopupEndsTheProgramUnlessBusy)
{
    startShown();
    trigger("runOnTrayItem");
    settle();

    mainWindow->steps().raiseBusyFlag();
    tray->pressRight();
    child<QAction>("exitItem")->trigger();
    EXPECT_EQ(endProgramCalls, 0);

    mainWindow->steps().lowerBusyFlag();
    child<QAction>("exitItem")->trigger();
    EXPECT_EQ(endProgramCalls, 1);
}

TEST_F(TrayMode, IconTellsWhenAnOperationEndsInTheTray)
{
    startShown();
    mainWindow->steps().raiseBusyFlag();
    mainWindow->report("--done.");
    mainWindow->steps().lowerBusyFlag();
    EXPECT_TRUE(tray->notifications().isEmpty()) << "the window shows it";

    trigger("runOnTrayItem");
    settle();
    mainWindow->steps().raiseBusyFlag();
    mainWindow->report("--stopped");
    mainWindow->steps().lowerBusyFlag();
    EXPECT_EQ(tray->notifications(), QStringList{"Zorvane: stopped"});
}

TEST_F(TrayMode, WithoutNotificationAreaTheWindowStaysMinimized)
{
    tray->setAvailable(false);
    startShown();

    trigger("runOnTrayItem");
    settle();

    EXPECT_EQ(storedTray(), "True");
    EXPECT_TRUE(mainWindow->isMinimized());
    EXPECT_TRUE(mainWindow->isVisible()) << "never disappears";
    EXPECT_FALSE(tray->isShown());
}

TEST_F(TrayMode, StartsInTheTrayWhenTheOptionIsSet)
{
    writeFile(settingsPath(), "[Option]\nTray=True\n");
    startDesktopWindow();
    mainWindow->show(); // as the program does once the window has loaded
    settle();

    EXPECT_TRUE(inTray());
    tray->pressLeft();
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_FALSE(mainWindow->isMinimized());
}

// The real icon: shown exactly when the desktop has a notification area. There is
// none under the offscreen platform; the tray_icon_with_notification_area test runs
// this under Xvfb with trayer and ZORVANE_EXPECT_TRAY set, to see the other side.
TEST(QtTrayIconTest, AddReportsWhetherTheIconIsShown)
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (qEnvironmentVariableIsSet("ZORVANE_EXPECT_TRAY")) {
        ASSERT_TRUE(available) << "the display has no notification area";
    }
    QtTrayIcon icon;

    EXPECT_EQ(icon.add(QIcon(":/pictures/zorvane.svg"), "Zorvane"), available);
    EXPECT_EQ(icon.isShown(), available);
    icon.remove();
    EXPECT_FALSE(icon.isShown());
}

} // namespace
} // namespace zorvane::test
