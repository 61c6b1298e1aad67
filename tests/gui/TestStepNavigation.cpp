// SPDX-License-Identifier: MIT
#include "FlowFixture.h"

#include <QLabel>

namespace zorvane::test {
namespace {

class StepNavigation : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        start();
        secret = makeFile("a/s.txt", 40);
        carrier = makeFile("b/c.bmp", 300);
    }

    [[nodiscard]] QString marker(const char* name) const
    {
        return child<QLabel>(name)->property("pictureKey").toString();
    }

    QString secret;
    QString carrier;
};

TEST_F(StepNavigation, WalkThroughChoicesBackAndNext)
{
    enum class Action
    {
        ChooseSecret,
        ChooseCarrier,
        Back,
        Next
    };
    struct Row
    {
        Action action;
        bool secretSet;
        bool carrierSet;
        bool secretSaved;
        bool carrierSaved;
        bool back;
        bool next;
        const char* reportLine; // nullptr: none
    };
    const Row walk[] = {
        {Action::ChooseSecret, true, false, false, false, true, false,
         "--select the source file   s.txt "},
        {Action::ChooseCarrier, true, true, false, false, true, false,
         "--select a carrier file   c.bmp "},
        {Action::Back, true, false, false, true, true, true, nullptr},
        {Action::Back, false, false, true, true, false, true, nullptr},
        {Action::Next, true, false, false, true, true, true, "--select the source file   s.txt "},
        {Action::Next, true, true, false, false, true, false, "--select a carrier file   c.bmp "},
    };
    for (const Row& row : walk) {
        forgetSoFar();
        switch (row.action) {
        case Action::ChooseSecret:
            dialogs.queueFileAnswer(secret);
            invoke("chooseSecret");
            break;
        case Action::ChooseCarrier:
            dialogs.queueFileAnswer(carrier);
            invoke("chooseCarrier");
            break;
        case Action::Back:
            trigger("Back");
            break;
        case Action::Next:
            trigger("Next");
            break;
        }
        const std::string step = "step " + std::to_string(&row - walk);
        EXPECT_EQ(mainWindow->steps().secretPath(), row.secretSet ? secret : QString()) << step;
        EXPECT_EQ(mainWindow->steps().carrierPath(), row.carrierSet ? carrier : QString()) << step;
        EXPECT_EQ(mainWindow->steps().savedSecretPath(), row.secretSaved ? secret : QString())
            << step;
        EXPECT_EQ(mainWindow->steps().savedCarrierPath(), row.carrierSaved ? carrier : QString())
            << step;
        EXPECT_EQ(marker("secretMarker"), row.secretSet ? "yes" : "no") << step;
        EXPECT_EQ(marker("carrierMarker"), row.carrierSet ? "yes" : "no") << step;
        EXPECT_EQ(mainWindow->steps().isBackAvailable(), row.back) << step;
        EXPECT_EQ(mainWindow->steps().isNextAvailable(), row.next) << step;
        EXPECT_EQ(newLines(), row.reportLine ? QStringList{row.reportLine} : QStringList()) << step;
    }
}

TEST_F(StepNavigation, NewSecretAfterTwoBacksLetsNextRestoreTheSavedCarrier)
{
    chooseFiles(secret, carrier);
    trigger("Back");
    trigger("Back");
    const QString otherSecret = makeFile("a/t.txt", 40, 'k');
    dialogs.queueFileAnswer(otherSecret);
    invoke("chooseSecret");
    ASSERT_EQ(mainWindow->steps().secretPath(), otherSecret);

    trigger("Next");
    EXPECT_EQ(mainWindow->steps().secretPath(), otherSecret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
    EXPECT_FALSE(mainWindow->steps().isNextAvailable());

    // With both paths set there is nothing to give back.
    trigger("Next");
    EXPECT_EQ(mainWindow->steps().secretPath(), otherSecret);
    EXPECT_EQ(mainWindow->steps().carrierPath(), carrier);
}

TEST_F(StepNavigation, ReportedNameIsTheTextAfterTheLastSlash)
{
    const std::pair<QString, QString> cases[] = {
        {"/home/ann/plan.doc", "--select the source file   plan.doc "},
        {"plan.doc", "--select the source file   plan.doc "},
        {"/home/ann/", "--select the source file    "},
    };
    for (const auto& [path, expected] : cases) {
        forgetSoFar();
        mainWindow->steps().setSecretPath(path);
        EXPECT_EQ(newLines(), QStringList{expected}) << path.toStdString();
    }
}

TEST_F(StepNavigation, FilesMenuAndToolbarRunTheStepHandlers)
{
    // Each command opens the first dialog of its step; the step buttons' handlers
    // first put the four pictures back to normal.
    const std::pair<const char*, const char*> commands[] = {
        {"chooseSecretItem", "select the secret file need to be hidden"},
        {"chooseCarrierItem", "select a carrier file"},
        {"hideItem", "select a target filename or type a new filename"},
        {"Hide", "select a target filename or type a new filename"},
        {"unhideItem", "select the carrier file from which you want to unhide"},
        {"Unhide", "select the carrier file from which you want to unhide"},
    };
    for (const auto& [command, firstTitle] : commands) {
        chooseFiles(secret, carrier);
        mainWindow->show();
        movePointerOver(stepButton(3));
        ASSERT_EQ(stepButton(3)->pictureKey(), "hide2");
        forgetSoFar();

        trigger(command);

        EXPECT_EQ(stepButton(3)->pictureKey(), "hide1") << command;
        ASSERT_FALSE(dialogTitles().isEmpty()) << command;
        EXPECT_EQ(dialogTitles().first(), firstTitle) << command;
    }
}

} // namespace
} // namespace zorvane::test
