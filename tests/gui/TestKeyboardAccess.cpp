// SPDX-License-Identifier: MIT
#include "FlowFixture.h"
#include "ui/AboutBox.h"
#include "ui/ConfigurationDialog.h"
#include "ui/ReportViewer.h"
#include "ui/StepButton.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QToolBar>

namespace zorvane::test {
namespace {

// Starts with an active window so that key clicks reach a focus widget.
class KeyboardAccess : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        startActiveWindow();
    }

    // Sends each key to whatever widget holds the focus now, so the tests follow the focus moves
    // the window makes itself. The ASSERT_NE returns only from this helper, not from the calling
    // test.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
};

TEST_F(KeyboardAccess, HideWithTheKeyboardAlone)
{
    // The fill bytes differ, 's' for the secret and 'c' for the carrier.
    const QString secret = makeFile("docs/notes.txt", 500, 's');
    const QString carrier = makeFile("pics/cat.bmp", 3000, 'c');
    const QString target = scratch("pics/~cat.bmp");
    // Answers are taken in the order the file dialogs ask: secret first, then carrier. queueHide
    // supplies the target path and the password "tulip" for the hide step's prompts.
    dialogs.queueFileAnswer(secret);
    dialogs.queueFileAnswer(carrier);
    queueHide(target, "tulip");

    EXPECT_EQ(QApplication::focusWidget(), stepButton(1)) << "the secret step takes the focus";
    // Return, Space and Enter each activate the focused step. Here they choose the secret, choose
    // the carrier and run Hide, in that order.
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), stepButton(2)) << "a chosen file moves the focus on";
    press(Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), stepButton(3));
    press(Qt::Key_Enter);

    // The target file exists and the report ends with "--done.", so the hide ran to its end.
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(newLines().last(), "--done.");
    // After Hide, the tab order goes on to the unhide step and then to the report list.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), stepButton(4));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "reportList");
}

TEST_F(KeyboardAccess, AltLeftAndAltRightAreBackAndNext)
{
    chooseFiles(makeFile("docs/notes.txt", 500), makeFile("pics/cat.bmp", 3000));
    const QString carrier = mainWindow->steps().carrierPath();

    // Alt+Left takes back the last choice, the carrier, which makes Next available to restore it.
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(mainWindow->steps().carrierPath().isEmpty());
    EXPECT_TRUE(child<QAction>("nextShortcut")->isEnabled());

    // Alt+Right brings back the same carrier path.
    press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
    EXPECT_FALSE(child<QAction>("nextShortcut")->isEnabled()) << "follows the toolbar's Next";
}

TEST_F(KeyboardAccess, ScreenReadersFindANameOnEveryButton)
{
    // Four step buttons first, then the widget of each toolbar action that is not a separator.
    // Hide and Unhide therefore appear twice in the expected names: once as steps 3 and 4, and
    // once as toolbar buttons.
    QList<QWidget*> buttons;
    for (int step = 1; step <= 4; ++step) {
        buttons.append(stepButton(step));
    }
    auto* toolbar = child<QToolBar>("toolbar");
    for (QAction* action : toolbar->actions()) {
        if (!action->isSeparator()) {
            buttons.append(toolbar->widgetForAction(action));
        }
    }
    QStringList names;
    for (QWidget* button : buttons) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        // ASSERT_NE ends the test at the first button with no accessible interface, before role()
        // is called on a null pointer.
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Button) << button->objectName().toStdString();
        names.append(accessible->text(QAccessible::Name));
    }
    EXPECT_EQ(names, (QStringList{"Secret: no file chosen", "Carrier: no file chosen", "Hide",
                                  "Unhide", "Hide", "Unhide", "Back", "Next"}));

    QStringList others;
    // Widgets that are not buttons are checked by their accessibleName alone. Each marker carries
    // the same text as its step.
    for (const char* name : {"background", "toolbar", "divider", "reportList", "statusBar",
                             "progressBar", "secretMarker", "carrierMarker"}) {
        others.append(child<QWidget>(name)->accessibleName());
    }
    EXPECT_EQ(others, (QStringList{"Background picture", "Toolbar", "Divider", "Messages Report",
                                   "Status bar", "Operation in progress", "Secret: no file chosen",
                                   "Carrier: no file chosen"}));
}

// What a screen reader hears of each step, before and after the files are chosen
// and with sealing on.
TEST_F(KeyboardAccess, StepsSayWhetherTheirFileIsChosen)
{
    // Gives one "name | description" string per step, in step order, as a screen reader would read
    // it.
    const auto heard = [this] {
        QStringList texts;
        for (int step = 1; step <= 4; ++step) {
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(stepButton(step));
            texts.append(accessible->text(QAccessible::Name) + " | " +
                         accessible->text(QAccessible::Description));
        }
        return texts;
    };
    const QStringList before{
        "Secret: no file chosen | select the source file need to be hidden",
        "Carrier: no file chosen | select a carrier file",
        "Hide | create the target file",
        "Unhide | unhide and decrypt file from a carrier file",
    };
    EXPECT_EQ(heard(), before);

    // Choosing files changes only the names of steps 1 and 2. Turning sealing on adds a sentence
    // to the hide step's description, and the same sentence to its tip on a new line.
    chooseFiles(makeFile("docs/notes.txt", 500), makeFile("pics/cat.bmp", 3000));
    trigger("sealItem");
    EXPECT_EQ(heard(), (QStringList{
                           "Secret: notes.txt chosen | select the source file need to be hidden",
                           "Carrier: cat.bmp chosen | select a carrier file",
                           "Hide | create the target file. The secret will be sealed with "
                           "strong encryption.",
                           "Unhide | unhide and decrypt file from a carrier file",
                       }));
    EXPECT_TRUE(
        stepButton(3)->toolTip().endsWith("\nThe secret will be sealed with strong encryption."));

    // Sealing is switched off first. The two Alt+Left presses then take back the carrier and then
    // the secret, so all four texts match the start again.
    trigger("sealItem");
    press(Qt::Key_Left, Qt::AltModifier);
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(heard(), before) << "Back takes the choices back";
}

TEST_F(KeyboardAccess, EscapeClosesTheSmallWindows)
{
    // The help windows are closed with Escape in the help commands' tests.
    const std::pair<const char*, const char*> windows[] = {{"viewReportItem", "reportViewer"},
                                                           {"aboutItem", "aboutBox"}};
    // Each item opens a window that may become active only later, so the wait polls activeWindow
    // until the named one is active.
    for (const auto& [item, name] : windows) {
        trigger(item);
        QPointer<QWidget> window = QApplication::activeWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            window = QApplication::activeWindow();
            return window && window->objectName() == name;
        })) << name;
        press(Qt::Key_Escape);
        // The QPointer turns null only when the window object is deleted, so this wait shows that
        // Escape destroys the window rather than hiding it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); })) << name;
    }
}

TEST_F(KeyboardAccess, FixedSizeWindowsAskForNoMaximizeButton)
{
    // The configuration dialog is looked up as a child of the main window after its item is
    // triggered.
    trigger("configurationItem");
    auto* configuration = mainWindow->findChild<ConfigurationDialog*>();
    ASSERT_NE(configuration, nullptr);
    // Both pointers are cast to QWidget* so the braced list has a single element type.
    for (QWidget* window :
         {static_cast<QWidget*>(mainWindow.get()), static_cast<QWidget*>(configuration)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(window->windowFlags() & Qt::WindowTitleHint);
    }
    // Only the main window is also required to offer a minimize button.
    EXPECT_TRUE(mainWindow->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(KeyboardAccess, ReportListIsReadableUnderADarkPalette)
{
    // The palette is set before the window is rebuilt, because the list takes its colours when it
    // is built; reset() destroys the window from SetUp.
    const QPalette previous = QApplication::palette();
    QPalette dark = previous;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    QApplication::setPalette(dark);
    mainWindow.reset();
    start();

    const QPalette list = child<QListWidget>("reportList")->palette();
    const int contrast =
        std::abs(list.color(QPalette::Base).lightness() - list.color(QPalette::Text).lightness());
    // The old palette is restored before the check, so a failure does not leave the dark palette
    // behind for later tests.
    QApplication::setPalette(previous);
    // Lightness runs from 0 to 255, so the list's base and text colours must be more than half
    // that range apart.
    EXPECT_GT(contrast, 128);
}

// The focus ring keeps its contrast on the teal pictures when the scheme's selection
// colour is close to that teal, as a dark scheme's is.
TEST_F(KeyboardAccess, FocusRingStandsOutOnTheTealStepUnderADarkScheme)
{
    const QPalette previous = QApplication::palette();
    QPalette dark = previous;
    // A highlight close to the teal of the step pictures.
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0x8a));
    QApplication::setPalette(dark);
    // Focus starts on the secret step, so one Tab moves it to the carrier step.
    press(Qt::Key_Tab);
    StepButton* carrier = stepButton(2);
    ASSERT_EQ(QApplication::focusWidget(), carrier);
    const QImage drawn = carrier->grab().toImage();
    // The palette is restored right after the focused grab, so only that picture is drawn with the
    // dark highlight.
    QApplication::setPalette(previous);

    // The same step drawn without focus gives the picture's own colour at the sampled point.
    const QImage unfocused = [&] {
        carrier->clearFocus();
        return carrier->grab().toImage();
    }();
    const int y = drawn.height() / 2;
    // Grabbed images are in device pixels, so the logical offsets of 1 and 3 pixels are scaled by
    // the ratio. At a ratio of 2, they sample x 2 and x 6 at mid-height.
    const qreal ratio = drawn.devicePixelRatio();
    // Outside dark, inside white: each far from the picture's own colour there.
    const QColor outer = drawn.pixelColor(static_cast<int>(1 * ratio), y);
    const QColor inner = drawn.pixelColor(static_cast<int>(3 * ratio), y);
    const QColor picture = unfocused.pixelColor(static_cast<int>(3 * ratio), y);
    // Dark outer edge, light inner edge, and an inner edge at least 60 lightness steps away from
    // the picture beneath it.
    EXPECT_LT(outer.lightness(), 60);
    EXPECT_GT(inner.lightness(), 220);
    EXPECT_GT(std::abs(inner.lightness() - picture.lightness()), 60);
}

} // namespace
} // namespace zorvane::test
