#include "FormFixture.h"
#include "ui/StepButton.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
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

namespace zorvane::testing {
namespace {

using Form1Startup = FormFixture;

TEST_F(Form1Startup, FirstStartWritesTheSettingsFileAndOpensTheReport)
{
    startForm();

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

    EXPECT_FALSE(child<QAction>("mnuHideScreen")->isChecked());
    EXPECT_FALSE(child<QAction>("mnuSaveMsg")->isChecked());
    EXPECT_EQ(form->initialFolder(), homeFolder());

    const QString date = QLocale::system().toString(Now.date(), QLocale::ShortFormat);
    EXPECT_EQ(reportLines(),
              (QStringList{line("--  start  Zorvane 1.1.0"), line("--  Messages-  " + date)}));
    EXPECT_EQ(child<QListWidget>("stateList")->currentRow(), 1);
    EXPECT_FALSE(QFile::exists(reportPath())) << "auto-save is off";
}

TEST_F(Form1Startup, WindowIsAtRestAfterLoading)
{
    startForm();

    EXPECT_EQ(form->windowTitle(), "Zorvane 1.1.0");
    EXPECT_FALSE(form->isBackAvailable());
    EXPECT_FALSE(form->isNextAvailable());
    EXPECT_FALSE(form->isBusy());
    EXPECT_EQ(child<QLineEdit>("strBusy")->text(), "");
    for (const char* box : {"strHFileName", "strCFileName", "strUFileName"}) {
        EXPECT_EQ(child<QLineEdit>(box)->text(), "") << box;
    }
    EXPECT_TRUE(form->savedSecretPath().isEmpty());
    EXPECT_TRUE(form->savedCarrierPath().isEmpty());

    const std::pair<const char*, const char*> stepPictures[] = {
        {"Image1", "secret1"}, {"Image2", "carrier1"}, {"Image3", "hide1"}, {"Image4", "unhide1"}};
    for (const auto& [name, key] : stepPictures) {
        auto* button = child<StepButton>(name);
        EXPECT_EQ(button->pictureKey(), key) << name;
        EXPECT_FALSE(button->pixmap().isNull()) << name << ": picture resource missing";
    }
    for (const char* marker : {"Image1f", "Image2f"}) {
        EXPECT_EQ(child<QLabel>(marker)->property("pictureKey").toString(), "no") << marker;
        EXPECT_FALSE(child<QLabel>(marker)->pixmap().isNull()) << marker;
    }

    EXPECT_EQ(form->imageList1().keys(),
              (QStringList{"secret1", "secret2", "carrier1", "carrier2", "hide1", "hide2",
                           "unhide1", "unhide2", "yes", "no"}));
    EXPECT_EQ(form->imageList2().keys(), (QStringList{"hide", "unhide", "back", "next"}));

    EXPECT_TRUE(child<QProgressBar>("ProgressBar1")->isHidden());
    auto* timer = child<QTimer>("Timer1");
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_EQ(child<QLabel>("StatBarPanel1")->text(), "zorvane.example.org");
    EXPECT_EQ(child<QLabel>("StatBarPanel1")->width(), 207);
}

// Places in pixels of the client area under the menu bar (twips / 15).
TEST_F(Form1Startup, ControlsSitAtTheirPlaces)
{
    startForm();

    const std::pair<const char*, QRect> places[] = {
        {"Toolbar1", {0, 0, 311, 28}},        {"Image2", {38, 43, 95, 42}},
        {"Image3", {182, 43, 95, 42}},        {"Image1", {38, 120, 95, 42}},
        {"Image4", {183, 120, 95, 42}},       {"Image2f", {120, 71, 7, 13}},
        {"Image1f", {120, 147, 7, 13}},       {"Frame1", {0, 173, 312, 9}},
        {"stateList", {0, 184, 310, 121}},    {"StatBar", {0, 305, 311, 21}},
        {"ProgressBar1", {212, 307, 98, 19}}, {"background", {0, 0, 311, 326}},
    };
    for (const auto& [name, place] : places) {
        EXPECT_EQ(child<QWidget>(name)->geometry(), place) << name;
    }
    EXPECT_EQ(form->centralWidget()->size(), QSize(311, 326));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the window has a fixed size";
    EXPECT_EQ(child<QListWidget>("stateList")->palette().color(QPalette::Base),
              QColor(0xE0, 0xE0, 0xE0));
}

// The first status panel keeps its width; its font is the largest, up to the
// application font's size, at which the home page caption and every hint fit.
TEST_F(Form1Startup, EveryStatusTextFitsTheStatusPanelAtAnyApplicationFont)
{
    const QStringList texts{"zorvane.example.org", "select the source file need to be hidden",
                            "select a carrier file", "create the target file",
                            "unhide and decrypt file from a carrier file"};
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

    for (const QFont& applicationFont : {systemFont, small, large}) {
        const qreal applicationSize = applicationFont.pointSizeF() > 0
                                          ? applicationFont.pointSizeF()
                                          : QFontInfo(applicationFont).pointSizeF();
        QApplication::setFont(applicationFont);
        startForm();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));

        const QLabel* panel = child<QLabel>("StatBarPanel1");
        const int room = panel->contentsRect().width();
        EXPECT_EQ(panel->width(), 207) << applicationSize << " pt";
        const QFontMetrics metrics(panel->font());
        for (const QString& text : texts) {
            EXPECT_LE(metrics.horizontalAdvance(text), room)
                << text.toStdString() << " at " << panel->font().pointSizeF() << " pt";
        }
        const qreal size = panel->font().pointSizeF();
        EXPECT_LE(size, applicationSize);
        if (size + 0.5 <= applicationSize) {
            QFont larger = panel->font();
            larger.setPointSizeF(size + 0.5);
            EXPECT_FALSE(allFit(larger, room)) << size << " pt is not the largest that fits";
        }
    }
    QApplication::setFont(systemFont);
}

TEST_F(Form1Startup, MenuBarHasEveryItemInOrder)
{
    startForm();

    // "-" marks a separator, followed by its name.
    const std::pair<const char*, QStringList> menus[] = {
        {"mnufiles",
         {"&Files", "mnuHideFile:Select &Secret File", "mnuCarrFile:Select &Carrier File",
          "mnuMask:&Hide", "mnuUnmask:&Unhide", "mnuExit:E&xit"}},
        {"mnuTools",
         {"&Tools", "mnuChangePassword:Chan&ge Password", "mnuCleanFile:Cl&eanFile", "-mnuLine0",
          "mnuViewMsg:&View Messages Report", "mnuEraseMsg:E&rase Messages Report"}},
        {"mnuOption",
         {"&Options", "mnuConfiguration:Co&nfiguration", "-mnuLine1",
          "mnuHideScreen:Run on the &Tray", "mnuSaveMsg:&Auto save Messages Report"}},
        {"mnuHelpX",
         {"&Help", "mnuHelp:He&lp", "-mnuLine2", "mnuLicense:&License Agreement", "-mnuLine3",
          "mnuHomePage:Ho&me Page", "mnuAbout:A&bout"}},
    };

    QStringList menuOrder;
    for (QAction* action : form->menuBar()->actions()) {
        menuOrder.append(action->menu()->objectName());
    }
    EXPECT_EQ(menuOrder, (QStringList{"mnufiles", "mnuTools", "mnuOption", "mnuHelpX"}));

    for (const auto& [name, expected] : menus) {
        auto* menu = child<QMenu>(name);
        QStringList actual{menu->title()};
        for (QAction* item : menu->actions()) {
            actual.append(item->isSeparator() ? "-" + item->objectName()
                                              : item->objectName() + ":" + item->text());
        }
        EXPECT_EQ(actual, expected) << name;
    }

    EXPECT_EQ(child<QAction>("mnuHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    QStringList checkItems;
    for (QAction* item : form->menuBar()->findChildren<QAction*>()) {
        if (item->isCheckable()) {
            checkItems.append(item->objectName());
        }
    }
    checkItems.sort();
    EXPECT_EQ(checkItems, (QStringList{"mnuHideScreen", "mnuSaveMsg"}));
}

TEST_F(Form1Startup, ToolbarHasItsKeyedButtonsBetweenSeparators)
{
    startForm();

    QStringList layout;
    for (QAction* action : child<QToolBar>("Toolbar1")->actions()) {
        if (action->isSeparator()) {
            layout.append("-");
            continue;
        }
        EXPECT_EQ(action->data().toString(), action->objectName());
        EXPECT_TRUE(action->text().isEmpty()) << "no captions";
        EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        layout.append(action->objectName() + ":" + action->toolTip());
    }
    EXPECT_EQ(layout,
              (QStringList{"-", "Hide:Hide", "Unhide:Unhide", "Back:Back", "Next:Next", "-"}));
}

TEST_F(Form1Startup, OptionsComeFromTheSettingsFile)
{
    writeFile(settingsPath(), "[Option]\nTray=True\nSaveMsg=True\n");
    startForm();

    EXPECT_TRUE(child<QAction>("mnuHideScreen")->isChecked());
    EXPECT_TRUE(child<QAction>("mnuSaveMsg")->isChecked());
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized) << "the tray option starts minimized";
}

} // namespace
} // namespace zorvane::testing
