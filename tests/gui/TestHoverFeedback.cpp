// SPDX-License-Identifier: MIT
#include "FlowFixture.h"
#include "identity/AppInfo.h"
#include "ui/QtText.h"
#include "ui/StepButton.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace zorvane::test {
namespace {

// Status text the window shows at rest; the walk and the focus-loss test expect it wherever no
// step hint applies.
const QString Caption = ToQString(appinfo::HomePageCaption);
const QString SecretHint = "select the source file need to be hidden";
const QString CarrierHint = "select a carrier file";
const QString HideHint = "create the target file";
const QString UnhideHint = "unhide and decrypt file from a carrier file";
// Picture keys of the four step buttons in the order secret, carrier, hide, unhide, each in its
// "1" form; the walk shows that a hovered step switches to its "2" picture.
const QStringList AllNormal{"secret1", "carrier1", "hide1", "unhide1"};

class HoverFeedback : public FlowFixture
{
protected:
    void SetUp() override
    {
        // The fixture's own setup must run before start() builds the window.
        FlowFixture::SetUp();
        start();
        mainWindow->show();
        // Hover feedback is only checked after the window is exposed, so pointer moves land on a
        // window that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    // A point of the window's background that no other control covers.
    void movePointerOverBackground() { movePointerOver(child<QLabel>("background"), {8, 60}); }
};

TEST_F(HoverFeedback, PointerWalkHighlightsOneStepButtonAtATime)
{
    // One stop of the pointer: the object name to move over, the four picture keys expected there
    // and the status text expected there.
    struct Move
    {
        const char* over;
        QStringList pictures;
        QString status;
    };
    // Each move is checked after the one before it, so order matters. For example, "carrierMarker"
    // follows "carrierStep", and "carrier2" with CarrierHint still showing proves the marker
    // changes nothing. In the same way, "divider" keeps the hide step's state.
    const Move walk[] = {
        {"secretStep", {"secret2", "carrier1", "hide1", "unhide1"}, SecretHint},
        {"unhideStep", {"secret1", "carrier1", "hide1", "unhide2"}, UnhideHint},
        {"secretStep", {"secret2", "carrier1", "hide1", "unhide1"}, SecretHint},
        {"carrierStep", {"secret1", "carrier2", "hide1", "unhide1"}, CarrierHint},
        // The marker in the corner of a file step has no handler of its own.
        {"carrierMarker", {"secret1", "carrier2", "hide1", "unhide1"}, CarrierHint},
        {"hideStep", {"secret1", "carrier1", "hide2", "unhide1"}, HideHint},
        {"divider", {"secret1", "carrier1", "hide2", "unhide1"}, HideHint},
        // Toolbar and status bar reset the pictures but keep the hint readable.
        {"toolbar", AllNormal, HideHint},
        {"unhideStep", {"secret1", "carrier1", "hide1", "unhide2"}, UnhideHint},
        {"statusBar", AllNormal, UnhideHint},
        {"background", AllNormal, Caption},
        {"secretStep", {"secret2", "carrier1", "hide1", "unhide1"}, SecretHint},
        {"reportList", AllNormal, Caption},
    };
    // Before the first move, no hint has replaced the caption.
    EXPECT_EQ(statusText(), Caption);
    for (const Move& move : walk) {
        // Two names need other targets: the background label is reached at a fixed free point, and
        // the report list at its viewport, which is the widget a QListWidget's mouse events go to.
        if (QString(move.over) == "background") {
            movePointerOverBackground();
        } else if (QString(move.over) == "reportList") {
            movePointerOver(child<QListWidget>("reportList")->viewport());
        } else {
            movePointerOver(child<QWidget>(move.over));
        }
        // The streamed name tells which stop failed, since every stop is checked by the same two
        // lines.
        EXPECT_EQ(stepPictures(), move.pictures) << "over " << move.over;
        EXPECT_EQ(statusText(), move.status) << "over " << move.over;
    }
    // Walking the pointer over the window must raise no dialog and write no report line.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(newLines().isEmpty());
}

TEST_F(HoverFeedback, FileStepTipsShowTheChosenPaths)
{
    const QString secret = makeFile("docs/plan.txt", 40);
    const QString carrier = makeFile("pics/cat.bmp", 300);
    // Before any choice, every tip is the step's hint; the hide step's tip is longer than its
    // status hint.
    EXPECT_EQ(stepButton(1)->toolTip(), SecretHint);
    EXPECT_EQ(stepButton(2)->toolTip(), CarrierHint);
    EXPECT_EQ(stepButton(3)->toolTip(), "create the target file which will look like the "
                                        "original carrier, but will have hidden information in it");
    EXPECT_EQ(stepButton(4)->toolTip(), UnhideHint);

    chooseFiles(secret, carrier);
    // The tips are read after the pointer has passed over every step, so hovering does not put a
    // hint back in place of a chosen path.
    for (int number = 1; number <= 4; ++number) {
        movePointerOver(stepButton(number));
    }
    EXPECT_EQ(stepButton(1)->toolTip(), secret);
    EXPECT_EQ(stepButton(2)->toolTip(), carrier);
    EXPECT_EQ(stepButton(3)->toolTip(), "create the target file which will look like the "
                                        "original carrier, but will have hidden information in it");
    EXPECT_EQ(stepButton(4)->toolTip(), UnhideHint);

    // Back takes the carrier choice away, so the carrier step's tip returns to its hint.
    trigger("Back");
    movePointerOver(stepButton(2));
    EXPECT_EQ(stepButton(2)->toolTip(), CarrierHint);
}

// The carrier step's tip and name, and its marker's name, show a chosen path that
// could pass for another escaped, as the report does.
TEST_F(HoverFeedback, FileStepsShowDisguisingPathsEscaped)
{
    // The name holds characters that can change how it reads; shown is the escaped text the code
    // is expected to put in their place.
    const QString hostile = QString::fromUtf8("photo\xe2\x80\xae\xe2\x80\x8bgpj\x1b");
    const QString shown = QStringLiteral(R"(photo\u202e\u200bgpj\u001b)");
    const QString secret = makeFile("docs/plan.txt", 40);
    const QString carrier = makeFile("pics/" + hostile + ".bmp", 300);

    chooseFiles(secret, carrier);
    // The tip keeps the whole scratch path and escapes only the name part; the accessible names
    // carry the file name alone.
    EXPECT_EQ(stepButton(2)->toolTip(), scratch("pics/") + shown + ".bmp");
    EXPECT_EQ(stepButton(2)->accessibleName(), "Carrier: " + shown + ".bmp chosen");
    EXPECT_EQ(child<QLabel>("carrierMarker")->accessibleName(),
              "Carrier: " + shown + ".bmp chosen");
}

TEST_F(HoverFeedback, LosingTheFocusBringsTheWindowToRest)
{
    movePointerOver(stepButton(2));
    // ASSERT stops the test if the hover state never appeared, because the reset below would then
    // prove nothing.
    ASSERT_EQ(statusText(), CarrierHint);

    QWidget other;
    other.show();
    // Another widget is made the active window before the event is sent by hand, so the main
    // window handles the change at once and finds itself inactive.
    QApplication::setActiveWindow(&other);
    QEvent deactivated(QEvent::ActivationChange);
    QApplication::sendEvent(mainWindow.get(), &deactivated);

    // At rest means every step shows its normal picture and the status shows the caption again.
    EXPECT_EQ(stepPictures(), AllNormal);
    EXPECT_EQ(statusText(), Caption);
}

} // namespace
} // namespace zorvane::test
