// SPDX-License-Identifier: MIT
#include "DesktopFixture.h"
#include "identity/AppInfo.h"
#include "ui/AboutBox.h"
#include "ui/QtText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace zorvane::test {
namespace {

class AboutBox : public DesktopFixture
{
protected:
    zorvane::AboutBox* open()
    {
        trigger("aboutItem");
        return window<zorvane::AboutBox>("aboutBox");
    }
};

TEST_F(AboutBox, ShowsVersionHomePageAndMailAtTheirPlaces)
{
    startDesktopWindow();
    zorvane::AboutBox* about = open();
    ASSERT_NE(about, nullptr);

    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->size(), QSize(341, 202));
    EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);

    struct Label
    {
        const char* name;
        QString text;
        QRect place;
    };
    const Label labels[] = {
        {"versionLabel", "V" + ToQString(appinfo::Version), {0, 0, 331, 17}},
        {"homePageLink", ToQString(appinfo::HomePageCaption), {208, 0, 127, 17}},
        {"mailLink", ToQString(appinfo::SupportMailAddress), {0, 185, 345, 17}},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.name);
        auto* label = about->findChild<QLabel*>(l.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), l.text);
        EXPECT_EQ(label->geometry(), l.place);
    }
    // The home page lies over the right end of the version label and takes its clicks.
    EXPECT_EQ(about->childAt(250, 8)->objectName(), "homePageLink");
}

// The texts the user reads, spelled out once here: a change of the generated identity
// must not change them unnoticed.
TEST_F(AboutBox, TitleAndVersionAreTheFixedTexts)
{
    startDesktopWindow();
    EXPECT_EQ(mainWindow->windowTitle(), "Zorvane 1.1.0");
    EXPECT_TRUE(reportLines().value(0).endsWith(" --  start  Zorvane 1.1.0"));
    zorvane::AboutBox* about = open();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->findChild<QLabel*>("versionLabel")->text(), "V1.1.0");
}

TEST_F(AboutBox, EveryClickClosesTheBoxAndTheLinksOpenTheirAddress)
{
    struct Case
    {
        const char* name;
        QPoint at;
        QStringList opened;
    };
    const Case cases[] = {
        {"picture", {170, 100}, {}},
        {"version", {10, 8}, {}},
        {"home page", {250, 8}, {ToQString(appinfo::HomePageAddress)}},
        {"mail address", {40, 193}, {"mailto:" + ToQString(appinfo::SupportMailAddress)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDesktopWindow();
        QPointer<zorvane::AboutBox> about = open();
        ASSERT_FALSE(about.isNull());

        QWidget* target = about->childAt(c.at);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(about.data(), c.at));
        settle();

        EXPECT_TRUE(about.isNull());
        EXPECT_EQ(urls->opened(), c.opened);
        mainWindow.reset();
        urls = std::make_shared<RecordingUrlOpener>();
    }
}

// Tab reaches the two links in turn; Enter or Space opens the one with the focus, and
// Enter on the box itself still closes it.
TEST_F(AboutBox, KeyboardReachesAndOpensTheLinks)
{
    struct Case
    {
        const char* name;
        int tabs;
        Qt::Key key;
        QStringList opened;
    };
    const Case cases[] = {
        {"Enter on the box", 0, Qt::Key_Return, {}},
        {"home page", 1, Qt::Key_Return, {ToQString(appinfo::HomePageAddress)}},
        {"mail address", 2, Qt::Key_Space, {"mailto:" + ToQString(appinfo::SupportMailAddress)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDesktopWindow();
        mainWindow->show();
        QPointer<zorvane::AboutBox> about = open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(about.data()));
        const auto focused = [&about] {
            QWidget* widget = QApplication::focusWidget();
            return widget != nullptr ? widget : about.data();
        };
        for (int tab = 0; tab < c.tabs; ++tab) {
            QTest::keyClick(focused(), Qt::Key_Tab);
        }
        if (c.tabs > 0) {
            EXPECT_EQ(focused()->objectName(), c.tabs == 1 ? "homePageLink" : "mailLink");
        }
        QTest::keyClick(focused(), c.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }, 1000));
        EXPECT_EQ(urls->opened(), c.opened);
        mainWindow.reset();
        urls = std::make_shared<RecordingUrlOpener>();
    }
}

TEST_F(AboutBox, ClosesWhenAnotherWindowOfTheProgramIsActivated)
{
    startDesktopWindow();
    mainWindow->show();
    QPointer<zorvane::AboutBox> about = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about.data()));

    mainWindow->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }, 1000));
    EXPECT_TRUE(urls->opened().isEmpty());
}

TEST_F(AboutBox, StaysWhenAnotherProgramsWindowIsActivated)
{
    startDesktopWindow();
    mainWindow->show();
    QPointer<zorvane::AboutBox> about = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about.data()));

    // What the box sees when the user clicks a window of another program: it is
    // deactivated and no window of this program has the focus.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(about.data(), &deactivate);
    emit qGuiApp->focusWindowChanged(nullptr);
    QTest::qWait(50);

    ASSERT_FALSE(about.isNull());
    EXPECT_TRUE(about->isVisible());

    QTest::keyClick(about.data(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }, 1000));
}

TEST_F(AboutBox, SecondAboutLeavesASingleBox)
{
    startDesktopWindow();
    zorvane::AboutBox* first = open();

    EXPECT_EQ(open(), first);
    EXPECT_EQ(mainWindow->findChildren<zorvane::AboutBox*>().size(), 1);
    EXPECT_TRUE(first->isVisible());
}

} // namespace
} // namespace zorvane::test
