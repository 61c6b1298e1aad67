// SPDX-License-Identifier: MIT
#include "MainWindowFixture.h"
#include "identity/AppInfo.h"
#include "ui/QtText.h"
#include "ui/StepButton.h"
#include "ui/StepPanel.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace zorvane::test {
namespace {

using MainWindowStartup = MainWindowFixture;

TEST_F(MainWindowStartup, FirstStartWritesTheSettingsFileAndOpensTheReport)
{
    startMainWindow();

    // The file is compared byte for byte, so the section order, the blank lines and the spelling
    // of the keys all matter. AppPath and Path_Name hold the fixture's app and home folders.
    const QByteArray expected = "[AppPath]\n"
                                "AppPath=" +
                                appFolder().toUtf8() +
                                "\n"
                                "\n\n"
                                "[Star_up Folder]\n"
                                "Path=1\n"
                                "Path_Name=" +
                                homeFolder().toUtf8() + "\n";
    EXPECT_EQ(readFile(settingsPath()), expected);

    // On a first start, all three checkable options are off and the initial folder is the home
    // folder.
    EXPECT_FALSE(child<QAction>("runOnTrayItem")->isChecked());
    EXPECT_FALSE(child<QAction>("autoSaveReportItem")->isChecked());
    EXPECT_FALSE(child<QAction>("sealItem")->isChecked());
    EXPECT_EQ(mainWindow->initialFolder(), homeFolder());

    // The date comes from the fixture's fixed Now, formatted in the system locale's short form,
    // which is what the second startup line shows.
    const QString date = QLocale::system().toString(Now.date(), QLocale::ShortFormat);
    EXPECT_EQ(reportLines(), (QStringList{line("--  start  " + ToQString(appinfo::Title)),
                                          line("--  Messages-  " + date)}));
    // The newer of the two startup lines is current.
    EXPECT_EQ(child<QListWidget>("reportList")->currentRow(), 1);
    EXPECT_FALSE(QFile::exists(reportPath())) << "auto-save is off";
}

TEST_F(MainWindowStartup, WindowIsAtRestAfterLoading)
{
    startMainWindow();

    EXPECT_EQ(mainWindow->windowTitle(), ToQString(appinfo::Title));
    // At rest there is nothing to go back to or restore, no operation is running, and no path is
    // chosen or saved.
    EXPECT_FALSE(mainWindow->steps().isBackAvailable());
    EXPECT_FALSE(mainWindow->steps().isNextAvailable());
    EXPECT_FALSE(mainWindow->steps().isBusy());
    EXPECT_TRUE(mainWindow->steps().secretPath().isEmpty());
    EXPECT_TRUE(mainWindow->steps().carrierPath().isEmpty());
    EXPECT_TRUE(mainWindow->steps().savedSecretPath().isEmpty());
    EXPECT_TRUE(mainWindow->steps().savedCarrierPath().isEmpty());

    const std::pair<const char*, const char*> stepPictures[] = {{"secretStep", "secret1"},
                                                                {"carrierStep", "carrier1"},
                                                                {"hideStep", "hide1"},
                                                                {"unhideStep", "unhide1"}};
    // Each step shows its "1" picture, and the picture must have loaded.
    for (const auto& [name, key] : stepPictures) {
        auto* button = child<StepButton>(name);
        EXPECT_EQ(button->pictureKey(), key) << name;
        EXPECT_FALSE(button->pixmap().isNull()) << name << ": picture resource missing";
    }
    // Both markers start on the "no" picture.
    for (const char* marker : {"secretMarker", "carrierMarker"}) {
        EXPECT_EQ(child<QLabel>(marker)->property("pictureKey").toString(), "no") << marker;
        EXPECT_FALSE(child<QLabel>(marker)->pixmap().isNull()) << marker;
    }

    // The keys are compared as lists, so the order the pictures are held in is checked too.
    EXPECT_EQ(child<StepPanel>("stepPanel")->pictures().keys(),
              (QStringList{"secret1", "secret2", "carrier1", "carrier2", "hide1", "hide2",
                           "unhide1", "unhide2", "yes", "no"}));
    EXPECT_EQ(mainWindow->toolbarPictures().keys(),
              (QStringList{"hide", "unhide", "back", "next"}));

    // The progress bar is hidden and its one-second timer is idle until an operation runs; the
    // first status panel is 207 pixels wide.
    EXPECT_TRUE(child<QProgressBar>("progressBar")->isHidden());
    auto* timer = child<QTimer>("progressTimer");
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_EQ(child<QLabel>("statusPanel")->text(), ToQString(appinfo::HomePageCaption));
    EXPECT_EQ(child<QLabel>("statusPanel")->width(), 207);
}

// Places in pixels of the client area under the menu bar (twips / 15).
TEST_F(MainWindowStartup, ControlsSitAtTheirPlaces)
{
    startMainWindow();

    // Each rectangle is x, y, width and height within the central widget. The background covers
    // the whole 311 by 326 area.
    const std::pair<const char*, QRect> places[] = {
        {"toolbar", {0, 0, 311, 28}},        {"carrierStep", {38, 43, 95, 42}},
        {"hideStep", {182, 43, 95, 42}},     {"secretStep", {38, 120, 95, 42}},
        {"unhideStep", {183, 120, 95, 42}},  {"carrierMarker", {120, 71, 7, 13}},
        {"secretMarker", {120, 147, 7, 13}}, {"divider", {0, 173, 312, 9}},
        {"reportList", {0, 184, 310, 121}},  {"statusBar", {0, 305, 311, 21}},
        {"progressBar", {212, 307, 98, 19}}, {"background", {0, 0, 311, 326}},
    };
    for (const auto& [name, place] : places) {
        EXPECT_EQ(child<QWidget>(name)->geometry(), place) << name;
    }
    EXPECT_EQ(mainWindow->centralWidget()->size(), QSize(311, 326));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(mainWindow->minimumSize(), mainWindow->maximumSize())
        << "the window has a fixed size";
    // The report list uses its own light grey base, whatever the palette.
    EXPECT_EQ(child<QListWidget>("reportList")->palette().color(QPalette::Base),
              QColor(0xE0, 0xE0, 0xE0));
}

// The first status panel keeps its width; its font is the largest, up to the
// application font's size, at which the home page caption and every hint fit.
TEST_F(MainWindowStartup, EveryStatusTextFitsTheStatusPanelAtAnyApplicationFont)
{
    // The caption and the four step hints: every text the first status panel is expected to show.
    const QStringList texts{ToQString(appinfo::HomePageCaption),
                            "select the source file need to be hidden", "select a carrier file",
                            "create the target file",
                            "unhide and decrypt file from a carrier file"};
    // True when every text's horizontal advance in the given font is at most room pixels.
    const auto allFit = [&texts](const QFont& font, int room) {
        const QFontMetrics metrics(font);
        return std::ranges::all_of(
            texts, [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; });
    };
    const QFont systemFont = QApplication::font();
    QFont small = systemFont;
    small.setPointSizeF(7);
    QFont large = systemFont;
    large.setPointSizeF(16);

    // The system font, a small 7 pt font and a large 16 pt font are each tried in turn.
    for (const QFont& applicationFont : {systemFont, small, large}) {
        // pointSizeF() is -1 for a font whose size was set in pixels, so QFontInfo gives the point
        // size actually used in that case.
        const qreal applicationSize = applicationFont.pointSizeF() > 0
                                          ? applicationFont.pointSizeF()
                                          : QFontInfo(applicationFont).pointSizeF();
        // The application font is set before the window is built, so the panel picks its font from
        // it.
        QApplication::setFont(applicationFont);
        startMainWindow();
        mainWindow->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));

        const QLabel* panel = child<QLabel>("statusPanel");
        // Only the contents rectangle counts, so frame and margins are left out of the room.
        const int room = panel->contentsRect().width();
        EXPECT_EQ(panel->width(), 207) << applicationSize << " pt";
        const QFontMetrics metrics(panel->font());
        for (const QString& text : texts) {
            EXPECT_LE(metrics.horizontalAdvance(text), room)
                << text.toStdString() << " at " << panel->font().pointSizeF() << " pt";
        }
        const qreal size = panel->font().pointSizeF();
        // The panel's font is never larger than the application font.
        EXPECT_LE(size, applicationSize);
        // The panel's font must also be the largest size that fits. If a size half a point bigger
        // is still within the application size, some text must overflow at it. For example, with a
        // 16 pt application font and an 11 pt panel, the texts must not all fit at 11.5 pt.
        if (size + 0.5 <= applicationSize) {
            QFont larger = panel->font();
            larger.setPointSizeF(size + 0.5);
            EXPECT_FALSE(allFit(larger, room)) << size << " pt is not the largest that fits";
        }
    }
    // The original font is restored so later tests start from it.
    QApplication::setFont(systemFont);
}

// The menu contents, as listed below, are checked against this layout.
TEST_F(MainWindowStartup, MenuBarHasEveryItemInOrder)
{
    startMainWindow();

    // "-" marks a separator, followed by its name.
    const std::pair<const char*, QStringList> menus[] = {
        {"filesMenu",
         {"&Files", "chooseSecretItem:Select &Secret File",
          "chooseCarrierItem:Select &Carrier File", "hideItem:&Hide", "unhideItem:&Unhide",
          "exitItem:E&xit"}},
        {"toolsMenu",
         {"&Tools", "changePasswordItem:Chan&ge Password", "cleanFileItem:Cl&eanFile",
          "-toolsSeparator", "viewReportItem:&View Messages Report",
          "eraseReportItem:E&rase Messages Report"}},
        {"optionsMenu",
         {"&Options", "configurationItem:Co&nfiguration", "-optionsSeparator",
          "runOnTrayItem:Run on the &Tray", "autoSaveReportItem:&Auto save Messages Report",
          "sealItem:&Seal with strong encryption"}},
        {"helpMenu",
         {"&Help", "helpItem:He&lp", "-licenseSeparator", "licenseItem:&License Agreement",
          "-homePageSeparator", "homePageItem:Ho&me Page", "aboutItem:A&bout"}},
    };

    QStringList menuOrder;
    // The menu bar's actions give the menus in the order they appear.
    for (QAction* action : mainWindow->menuBar()->actions()) {
        menuOrder.append(action->menu()->objectName());
    }
    EXPECT_EQ(menuOrder, (QStringList{"filesMenu", "toolsMenu", "optionsMenu", "helpMenu"}));

    for (const auto& [name, expected] : menus) {
        auto* menu = child<QMenu>(name);
        QStringList actual{menu->title()};
        // The title leads the list, matching the layout of the expected entries.
        for (QAction* item : menu->actions()) {
            actual.append(item->isSeparator() ? "-" + item->objectName()
                                              : item->objectName() + ":" + item->text());
        }
        EXPECT_EQ(actual, expected) << name;
    }

    EXPECT_EQ(child<QAction>("helpItem")->shortcut(), QKeySequence(Qt::Key_F1));
    // Back and Next keep their keys as window shortcuts, in no menu.
    EXPECT_EQ(child<QAction>("backShortcut")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
    EXPECT_EQ(child<QAction>("nextShortcut")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
    // The shortcut is attached to the main window itself, which lets its key work though it sits
    // in no menu.
    EXPECT_TRUE(child<QAction>("backShortcut")->associatedObjects().contains(mainWindow.get()));
    QStringList checkItems;
    // Every checkable action under the menu bar is gathered and sorted, so only the set counts,
    // not the order found. Exactly these three are expected.
    for (QAction* item : mainWindow->menuBar()->findChildren<QAction*>()) {
        if (item->isCheckable()) {
            checkItems.append(item->objectName());
        }
    }
    checkItems.sort();
    EXPECT_EQ(checkItems, (QStringList{"autoSaveReportItem", "runOnTrayItem", "sealItem"}));
}

TEST_F(MainWindowStartup, ToolbarHasItsKeyedButtonsBetweenSeparators)
{
    startMainWindow();

    // Separators are written as "-" and buttons as "objectName:toolTip", so the expected list
    // shows one separator at each end.
    QStringList layout;
    for (QAction* action : child<QToolBar>("toolbar")->actions()) {
        if (action->isSeparator()) {
            layout.append("-");
            continue;
        }
        // Each button's data holds its own object name, it has no caption, and it must have an
        // icon.
        EXPECT_EQ(action->data().toString(), action->objectName());
        EXPECT_TRUE(action->text().isEmpty()) << "no captions";
        EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        layout.append(action->objectName() + ":" + action->toolTip());
    }
    EXPECT_EQ(layout,
              (QStringList{"-", "Hide:Hide", "Unhide:Unhide", "Back:Back", "Next:Next", "-"}));
}

TEST_F(MainWindowStartup, OptionsComeFromTheSettingsFile)
{
    // Each option is set to True in the settings file before the window starts.
    writeFile(settingsPath(), "[Option]\nTray=True\nSaveMsg=True\nSeal=True\n");
    startMainWindow();

    EXPECT_TRUE(child<QAction>("runOnTrayItem")->isChecked());
    EXPECT_TRUE(child<QAction>("autoSaveReportItem")->isChecked());
    EXPECT_TRUE(child<QAction>("sealItem")->isChecked());
    // With the tray option on, the window starts minimized.
    EXPECT_TRUE(mainWindow->windowState() & Qt::WindowMinimized)
        << "the tray option starts minimized";
}

} // namespace
} // namespace zorvane::test
