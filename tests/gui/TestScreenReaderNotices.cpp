// SPDX-License-Identifier: MIT
#include "FlowFixture.h"
#include "platform/ScreenReaderNotices.h"
#include "ui/StepButton.h"

#include <QAccessible>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <vector>

namespace zorvane::test {
namespace {

// What screen readers are told, as Qt's accessibility layer hands it on.
class ScreenReaderNotices : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        Heard = this;
        QAccessible::installUpdateHandler(&ScreenReaderNotices::hear);
        QAccessible::setActive(true);
        start();
    }

    void TearDown() override
    {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
        Heard = nullptr;
        FlowFixture::TearDown();
    }

    static void hear(QAccessibleEvent* event)
    {
        if (Heard == nullptr) {
            return;
        }
        Event heard{event->object(), event->type(), {}};
        if (event->type() == QAccessible::StateChanged) {
            heard.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        }
        Heard->events.push_back(heard);
    }

    // Whether events reach the handler: not where the platform has no accessibility
    // layer (the offscreen one, say); the states and names are checked either way.
    [[nodiscard]] static bool eventsAreHeard() { return QAccessible::isActive(); }

    [[nodiscard]] bool heardBusyChange() const
    {
        if (!eventsAreHeard()) {
            return true;
        }
        return std::ranges::any_of(events, [this](const Event& event) {
            return event.object == mainWindow.get() && event.type == QAccessible::StateChanged &&
                   event.changed.busy;
        });
    }

    [[nodiscard]] bool windowReportsBusy() const
    {
        return QAccessible::queryAccessibleInterface(mainWindow.get())->state().busy;
    }

    struct Event
    {
        QObject* object;
        QAccessible::Event type;
        QAccessible::State changed;
    };
    std::vector<Event> events;
    static inline ScreenReaderNotices* Heard = nullptr;
};

TEST_F(ScreenReaderNotices, WindowIsBusyWhileAnOperationRunsAndItsControlsSaySo)
{
    const QString idleDescription = stepButton(4)->accessibleDescription();
    EXPECT_FALSE(windowReportsBusy());

    mainWindow->steps().raiseBusyFlag();
    EXPECT_TRUE(windowReportsBusy());
    EXPECT_TRUE(heardBusyChange());
    for (int step = 1; step <= 4; ++step) {
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(stepButton(step))->text(QAccessible::Description),
            "Busy: press Escape to stop")
            << "step " << step;
    }

    events.clear();
    mainWindow->steps().lowerBusyFlag();
    EXPECT_FALSE(windowReportsBusy());
    EXPECT_TRUE(heardBusyChange());
    EXPECT_EQ(stepButton(4)->accessibleDescription(), idleDescription);
}

// Each end is shown once as a notification, which screen readers speak wherever the
// focus is; the report's new lines do not pull their focus to the list.
TEST_F(ScreenReaderNotices, EndOfEveryOperationIsAnnouncedOnce)
{
    auto* line = mainWindow->findChild<AnnouncementLine*>("announcementLine");
    ASSERT_NE(line, nullptr);
    QObject* reportList = mainWindow->findChild<QListWidget*>("reportList");
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    stepButton(4)->setFocus();
    struct Case
    {
        QStringList lines;
        QString heard;
    };
    const Case cases[] = {
        {{"--save target file ", scratch("pics/~cat.bmp"), "--done."}, "~cat.bmp written"},
        {{"--stopped"}, "stopped"},
        {{"--failed: the disk is full"}, "failed: the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard.toStdString());
        events.clear();
        mainWindow->steps().raiseBusyFlag();
        for (const QString& text : c.lines) {
            mainWindow->report(text);
        }
        mainWindow->steps().lowerBusyFlag();
        EXPECT_TRUE(QTest::qWaitFor([&] { return line->text() == c.heard; }))
            << line->text().toStdString();
        QTest::qWait(300);
        QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(line);
        EXPECT_EQ(notice->role(), QAccessible::Notification);
        EXPECT_EQ(notice->text(QAccessible::Name), c.heard);
        EXPECT_FALSE(notice->state().invisible);
        if (!eventsAreHeard()) {
            continue; // the offscreen platform sends no accessibility events
        }
        EXPECT_EQ(std::ranges::count_if(events,
                                        [line](const Event& event) {
                                            return event.object == line &&
                                                   event.type == QAccessible::ObjectShow;
                                        }),
                  1);
        EXPECT_FALSE(std::ranges::any_of(events, [reportList](const Event& event) {
            return event.object == reportList && event.type == QAccessible::Focus;
        })) << "a new line moves no screen reader's focus";
    }
}

TEST_F(ScreenReaderNotices, AccessibleOrderFollowsTheTabOrder)
{
    QAccessibleInterface* client =
        QAccessible::queryAccessibleInterface(stepButton(1)->parentWidget());
    ASSERT_NE(client, nullptr);
    QList<QObject*> inTree;
    for (int index = 0; index < client->childCount(); ++index) {
        inTree << client->child(index)->object();
    }
    QList<QObject*> tabOrder{stepButton(1), stepButton(2), stepButton(3), stepButton(4),
                             mainWindow->findChild<QListWidget*>("reportList")};
    qsizetype last = -1;
    for (QObject* control : tabOrder) {
        const qsizetype at = inTree.indexOf(control);
        EXPECT_GT(at, last) << control->objectName().toStdString();
        last = at;
    }
}

} // namespace
} // namespace zorvane::test
