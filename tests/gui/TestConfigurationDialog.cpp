// SPDX-License-Identifier: MIT
#include "DesktopFixture.h"
#include "identity/AppInfo.h"
#include "settings/IniSettings.h"
#include "ui/ConfigurationDialog.h"
#include "ui/QtText.h"

#include <QDir>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zorvane::test {
namespace {

class ConfigurationDialog : public DesktopFixture
{
protected:
    zorvane::ConfigurationDialog* open()
    {
        trigger("configurationItem");
        return window<zorvane::ConfigurationDialog>("configurationDialog");
    }

    [[nodiscard]] QRadioButton* option(zorvane::ConfigurationDialog* dialog, const char* name) const
    {
        return dialog->findChild<QRadioButton*>(QLatin1String(name));
    }

    [[nodiscard]] std::string stored(const char* key) const
    {
        return IniSettings::ReadSetting(settingsPath().toStdString(), "Star_up Folder", key);
    }
};

TEST_F(ConfigurationDialog, ControlsSitAtTheirPlaces)
{
    startDesktopWindow();
    zorvane::ConfigurationDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);

    EXPECT_EQ(dialog->windowTitle(), "Configuration");
    EXPECT_EQ(dialog->size(), QSize(242, 121));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "fixed border";
    EXPECT_FALSE(dialog->isModal());

    struct Control
    {
        const char* name;
        QString caption;
        QRect place;
        const char* parent;
    };
    const Control controls[] = {
        {"startFolderGroup", "Start_up Folder", {8, 8, 225, 73}, "configurationDialog"},
        {"systemDefaultOption", "S&ystem default", {16, 16, 105, 21}, "startFolderGroup"},
        {"lastOpenOption", "&Last open", {16, 36, 97, 25}, "startFolderGroup"},
        {"okButton", "OK", {32, 88, 57, 25}, "configurationDialog"},
        {"cancelButton", "Cancel", {152, 88, 57, 25}, "configurationDialog"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = dialog->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.place);
        EXPECT_EQ(widget->parent()->objectName(), c.parent);
        const auto* box = qobject_cast<QGroupBox*>(widget);
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        EXPECT_EQ(box ? box->title() : button->text(), c.caption);
    }
}

TEST_F(ConfigurationDialog, OpensWithTheStoredChoice)
{
    struct Case
    {
        const char* path;
        bool systemDefaultChecked;
        bool lastOpenChecked;
    };
    // Start-up rewrites any mode but "2" to "1"; the others arrive by hand edits
    // during the run.
    const Case cases[] = {{"1", true, false},
                          {"2", false, true},
                          {"3", false, false},
                          {"", false, false},
                          {"02", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        startDesktopWindow();
        writeFile(settingsPath(),
                  QByteArray("[Star_up Folder]\nPath=") + c.path + "\nPath_Name=/somewhere\n");
        zorvane::ConfigurationDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(option(dialog, "systemDefaultOption")->isChecked(), c.systemDefaultChecked);
        EXPECT_EQ(option(dialog, "lastOpenOption")->isChecked(), c.lastOpenChecked);
        mainWindow.reset();
    }
}

TEST_F(ConfigurationDialog, OkStoresTheChoiceAndCloses)
{
    struct Case
    {
        const char* name;
        QByteArray before;
        const char* choose; // option to click, or null for none
        std::string path;
        std::string pathName;
    };
    const std::string home = homeFolder().toStdString();
    const Case cases[] = {
        {"system default", "Path=2\nPath_Name=/pics\n", "systemDefaultOption", "1", home},
        {"last open", "Path=1\nPath_Name=/x\n", "lastOpenOption", "2", ""},
        {"last open again forgets the folder", "Path=2\nPath_Name=/pics\n", nullptr, "2", ""},
        {"neither", "Path=3\nPath_Name=/pics\n", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDesktopWindow();
        writeFile(settingsPath(), "[Star_up Folder]\n" + c.before); // after start-up's repairs
        zorvane::ConfigurationDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        if (c.choose != nullptr) {
            option(dialog, c.choose)->click();
        }

        dialog->findChild<QPushButton*>("okButton")->click();
        settle();

        EXPECT_EQ(stored("Path"), c.path);
        EXPECT_EQ(stored("Path_Name"), c.pathName);
        EXPECT_EQ(window<zorvane::ConfigurationDialog>("configurationDialog"), nullptr)
            << "unloaded";
        EXPECT_TRUE(dialogs.shown().isEmpty());
        mainWindow.reset();
    }
}

TEST_F(ConfigurationDialog, CancelAndClosingWriteNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(zorvane::ConfigurationDialog*)> leave;
    };
    const Case cases[] = {
        {"Cancel",
         [](zorvane::ConfigurationDialog* d) {
             d->findChild<QPushButton*>("cancelButton")->click();
         }},
        {"window closed", [](zorvane::ConfigurationDialog* d) { d->close(); }},
        {"Escape", [](zorvane::ConfigurationDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDesktopWindow();
        const QByteArray before = "[Star_up Folder]\nPath=1\nPath_Name=/pics\n";
        writeFile(settingsPath(), before);
        zorvane::ConfigurationDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        option(dialog, "lastOpenOption")->click();

        c.leave(dialog);
        settle();

        EXPECT_EQ(readFile(settingsPath()), before);
        EXPECT_EQ(window<zorvane::ConfigurationDialog>("configurationDialog"), nullptr);
        mainWindow.reset();
    }
}

TEST_F(ConfigurationDialog, SecondOpeningRaisesTheOpenDialogUnchanged)
{
    startDesktopWindow();
    zorvane::ConfigurationDialog* first = open();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(option(first, "systemDefaultOption")->isChecked());
    option(first, "lastOpenOption")->click();

    EXPECT_EQ(open(), first);
    EXPECT_TRUE(option(first, "lastOpenOption")->isChecked()) << "not loaded anew";
    EXPECT_TRUE(first->isVisible());

    first->close();
    settle();
    zorvane::ConfigurationDialog* next = open();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(option(next, "systemDefaultOption")->isChecked())
        << "a new dialog reads the file again";
}

TEST_F(ConfigurationDialog, LastOpenTakesEffectForTheNextFileChosenThisRun)
{
    startDesktopWindow();
    const QString secret = scratchFolder() + "notes.txt";
    writeFile(secret, "a secret of some length");
    zorvane::ConfigurationDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    option(dialog, "lastOpenOption")->click();
    dialog->findChild<QPushButton*>("okButton")->click();

    dialogs.queueFileAnswer(secret);
    trigger("chooseSecretItem");

    EXPECT_EQ(mainWindow->steps().secretPath(), secret);
    EXPECT_EQ(stored("Path_Name"), QDir::cleanPath(scratchFolder()).toStdString());
    EXPECT_EQ(mainWindow->initialFolder(), homeFolder())
        << "the start folder changes at the next start";
}

TEST_F(ConfigurationDialog, OkThatCannotStoreTheChoiceSaysSo)
{
    const QString settings = scratchFolder() + "missing/zorvane.ini";
    QPointer<zorvane::ConfigurationDialog> dialog = new zorvane::ConfigurationDialog(
        settings.toStdString(), homeFolder().toStdString(), dialogs);
    dialog->findChild<QRadioButton*>("lastOpenOption")->click();

    dialog->findChild<QPushButton*>("okButton")->click();
    settle();

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "The configuration could not be saved in " + settings);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(dialogs.shown()[0].title, ToQString(appinfo::Title));
    EXPECT_TRUE(dialog.isNull()) << "closes all the same";
}

} // namespace
} // namespace zorvane::test
