#include "DesktopFixture.h"
#include "ui/FrmAbout.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace zorvane::testing {
namespace {

class AboutBox : public DesktopFixture
{
protected:
    FrmAbout* open()
    {
        trigger("mnuAbout");
        return window<FrmAbout>("frmAbout");
    }
};

TEST_F(AboutBox, ShowsVersionHomePageAndMailAtTheirPlaces)
{
    startDesktopForm();
    FrmAbout* about = open();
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
        {"Label1", "V1.1.0", {0, 0, 331, 17}},
        {"Label2", "zorvane.example.org", {208, 0, 127, 17}},
        {"Label3", "support@zorvane.example.org", {0, 185, 345, 17}},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.name);
        auto* label = about->findChild<QLabel*>(l.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), l.text);
        EXPECT_EQ(label->geometry(), l.place);
    }
    // The home page lies over the right end of the version label and takes its clicks.
    EXPECT_EQ(about->childAt(250, 8)->objectName(), "Label2");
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
        {"home page", {250, 8}, {"https://zorvane.example.org/"}},
        {"mail address", {40, 193}, {"mailto:support@zorvane.example.org"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDesktopForm();
        QPointer<FrmAbout> about = open();
        ASSERT_FALSE(about.isNull());

        QWidget* target = about->childAt(c.at);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(about.data(), c.at));
        settle();

        EXPECT_TRUE(about.isNull());
        EXPECT_EQ(urls->opened(), c.opened);
        form.reset();
        urls = std::make_shared<RecordingUrlOpener>();
    }
}

TEST_F(AboutBox, ClosesWhenAnotherWindowOfTheProgramIsActivated)
{
    startDesktopForm();
    form->show();
    QPointer<FrmAbout> about = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about.data()));

    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }, 1000));
    EXPECT_TRUE(urls->opened().isEmpty());
}

TEST_F(AboutBox, SecondAboutLeavesASingleBox)
{
    startDesktopForm();
    FrmAbout* first = open();

    EXPECT_EQ(open(), first);
    EXPECT_EQ(form->findChildren<FrmAbout*>().size(), 1);
    EXPECT_TRUE(first->isVisible());
}

} // namespace
} // namespace zorvane::testing
