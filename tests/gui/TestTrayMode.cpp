#include "DesktopFixture.h"
#include "platform/QtTrayIcon.h"
#include "settings/IniSettings.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace zorvane::testing {
namespace {

class TrayMode : public DesktopFixture
{
protected:
    Form1& startShown()
    {
        startDesktopForm();
        form->show();
        settle();
        return *form;
    }

    [[nodiscard]] std::string storedTray() const
    {
        return IniSettings::ReadSetting(settingsPath().toStdString(), "Option", "Tray");
    }

    [[nodiscard]] bool inTray() const { return tray->isShown() && !form->isVisible(); }

    [[nodiscard]] QMenu* filesMenu() const { return child<QMenu>("mnufiles"); }
};

TEST_F(TrayMode, OptionGoesToTheTrayAtOnceAndIsStored)
{
    startShown();

    trigger("mnuHideScreen");
    settle();

    EXPECT_EQ(storedTray(), "True");
    EXPECT_TRUE(inTray());
    EXPECT_EQ(tray->tip(), "Zorvane");
    EXPECT_FALSE(tray->icon().isNull());

    // Clearing the option does not bring the window back.
    trigger("mnuHideScreen");
    settle();
    EXPECT_EQ(storedTray(), "False");
    EXPECT_TRUE(inTray());
}

TEST_F(TrayMode, WithoutTheOptionMinimizingStaysOnTheTaskbar)
{
    startShown();

    form->showMinimized();
    settle();

    EXPECT_TRUE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(tray->isShown());
}

TEST_F(TrayMode, LeftPressRestoresAndTheNextMinimizeReturns)
{
    startShown();
    trigger("mnuHideScreen");
    settle();
    ASSERT_TRUE(inTray());

    tray->pressLeft();
    settle();

    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    EXPECT_FALSE(tray->isShown());

    form->showMinimized();
    settle();
    EXPECT_TRUE(inTray());
    EXPECT_EQ(tray->addCount(), 2);
}

TEST_F(TrayMode, RightPressPopsUpTheFilesMenuWhoseItemsWorkWhileHidden)
{
    startShown();
    const QString secret = scratchFolder() + "notes.txt";
    writeFile(secret, "a secret of some length");
    trigger("mnuHideScreen");
    settle();

    const QPoint pointer(100, 80); // where the whole menu fits on the screen
    QCursor::setPos(pointer);
    tray->pressRight();
    QMenu* menu = filesMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->title(), "&Files");
    EXPECT_EQ(menu->pos(), pointer) << "its top-left corner at the pointer";

    dialogs.queueFileAnswer(secret);
    child<QAction>("mnuHideFile")->trigger();
    menu->close();
    settle();

    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown()[0].title, "select the secret file need to be hidden");
    EXPECT_TRUE(inTray()) << "the window stays hidden";

    tray->pressLeft();
    EXPECT_EQ(form->strHFileName(), secret) << "the choice is there when the window is back";
}

TEST_F(TrayMode, ExitFromThePopupEndsTheProgramUnlessBusy)
{
    startShown();
    trigger("mnuHideScreen");
    settle();

    form->raiseBusyFlag();
    tray->pressRight();
    child<QAction>("mnuExit")->trigger();
    EXPECT_EQ(endProgramCalls, 0);

    form->lowerBusyFlag();
    child<QAction>("mnuExit")->trigger();
    EXPECT_EQ(endProgramCalls, 1);
}

TEST_F(TrayMode, WithoutNotificationAreaTheWindowStaysMinimized)
{
    tray->setAvailable(false);
    startShown();

    trigger("mnuHideScreen");
    settle();

    EXPECT_EQ(storedTray(), "True");
    EXPECT_TRUE(form->isMinimized());
    EXPECT_TRUE(form->isVisible()) << "never disappears";
    EXPECT_FALSE(tray->isShown());
}

TEST_F(TrayMode, StartsInTheTrayWhenTheOptionIsSet)
{
    writeFile(settingsPath(), "[Option]\nTray=True\n");
    startDesktopForm();
    form->show(); // as the program does once the window has loaded
    settle();

    EXPECT_TRUE(inTray());
    tray->pressLeft();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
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
} // namespace zorvane::testing
