#include "DesktopFixture.h"
#include "settings/IniSettings.h"
#include "ui/FrmCfg.h"

#include <QDir>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zorvane::testing {
namespace {

class ConfigurationDialog : public DesktopFixture
{
protected:
    FrmCfg* open()
    {
        trigger("mnuConfiguration");
        return window<FrmCfg>("frmCfg");
    }

    [[nodiscard]] QRadioButton* option(FrmCfg* dialog, const char* name) const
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
    startDesktopForm();
    FrmCfg* dialog = open();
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
        {"Frame1", "Start_up Folder", {8, 8, 225, 73}, "frmCfg"},
        {"Option1", "S&ystem default", {16, 16, 105, 21}, "Frame1"},
        {"Option2", "&Last open", {16, 36, 97, 25}, "Frame1"},
        {"cmdOk", "OK", {32, 88, 57, 25}, "frmCfg"},
        {"cmdCancel", "Cancel", {152, 88, 57, 25}, "frmCfg"},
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
        bool option1;
        bool option2;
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
        startDesktopForm();
        writeFile(settingsPath(),
                  QByteArray("[Star_up Folder]\nPath=") + c.path + "\nPath_Name=/somewhere\n");
        FrmCfg* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(option(dialog, "Option1")->isChecked(), c.option1);
        EXPECT_EQ(option(dialog, "Option2")->isChecked(), c.option2);
        form.reset();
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
        {"system default", "Path=2\nPath_Name=/pics\n", "Option1", "1", home},
        {"last open", "Path=1\nPath_Name=/x\n", "Option2", "2", ""},
        {"last open again forgets the folder", "Path=2\nPath_Name=/pics\n", nullptr, "2", ""},
        {"neither", "Path=3\nPath_Name=/pics\n", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDesktopForm();
        writeFile(settingsPath(), "[Star_up Folder]\n" + c.before); // after start-up's repairs
        FrmCfg* dialog = open();
        ASSERT_NE(dialog, nullptr);
        if (c.choose != nullptr) {
            option(dialog, c.choose)->click();
        }

        dialog->findChild<QPushButton*>("cmdOk")->click();
        settle();

        EXPECT_EQ(stored("Path"), c.path);
        EXPECT_EQ(stored("Path_Name"), c.pathName);
        EXPECT_EQ(window<FrmCfg>("frmCfg"), nullptr) << "unloaded";
        EXPECT_TRUE(dialogs.shown().isEmpty());
        form.reset();
    }
}

TEST_F(ConfigurationDialog, CancelAndClosingWriteNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(FrmCfg*)> leave;
    };
    const Case cases[] = {
        {"Cancel", [](FrmCfg* d) { d->findChild<QPushButton*>("cmdCancel")->click(); }},
        {"window closed", [](FrmCfg* d) { d->close(); }},
        {"Escape", [](FrmCfg* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDesktopForm();
        const QByteArray before = "[Star_up Folder]\nPath=1\nPath_Name=/pics\n";
        writeFile(settingsPath(), before);
        FrmCfg* dialog = open();
        ASSERT_NE(dialog, nullptr);
        option(dialog, "Option2")->click();

        c.leave(dialog);
        settle();

        EXPECT_EQ(readFile(settingsPath()), before);
        EXPECT_EQ(window<FrmCfg>("frmCfg"), nullptr);
        form.reset();
    }
}

TEST_F(ConfigurationDialog, SecondOpeningRaisesTheOpenDialogUnchanged)
{
    startDesktopForm();
    FrmCfg* first = open();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(option(first, "Option1")->isChecked());
    option(first, "Option2")->click();

    EXPECT_EQ(open(), first);
    EXPECT_TRUE(option(first, "Option2")->isChecked()) << "not loaded anew";
    EXPECT_TRUE(first->isVisible());

    first->close();
    settle();
    FrmCfg* next = open();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(option(next, "Option1")->isChecked()) << "a new dialog reads the file again";
}

TEST_F(ConfigurationDialog, LastOpenTakesEffectForTheNextFileChosenThisRun)
{
    startDesktopForm();
    const QString secret = scratchFolder() + "notes.txt";
    writeFile(secret, "a secret of some length");
    FrmCfg* dialog = open();
    ASSERT_NE(dialog, nullptr);
    option(dialog, "Option2")->click();
    dialog->findChild<QPushButton*>("cmdOk")->click();

    dialogs.queueFileAnswer(secret);
    trigger("mnuHideFile");

    EXPECT_EQ(form->strHFileName(), secret);
    EXPECT_EQ(stored("Path_Name"), QDir::cleanPath(scratchFolder()).toStdString());
    EXPECT_EQ(form->initialFolder(), homeFolder()) << "the start folder changes at the next start";
}

TEST_F(ConfigurationDialog, OkThatCannotStoreTheChoiceSaysSo)
{
    const QString settings = scratchFolder() + "missing/zorvane.ini";
    QPointer<FrmCfg> dialog =
        new FrmCfg(settings.toStdString(), homeFolder().toStdString(), dialogs);
    dialog->findChild<QRadioButton*>("Option2")->click();

    dialog->findChild<QPushButton*>("cmdOk")->click();
    settle();

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "The configuration could not be saved in " + settings);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(dialogs.shown()[0].title, "Zorvane 1.1.0");
    EXPECT_TRUE(dialog.isNull()) << "closes all the same";
}

} // namespace
} // namespace zorvane::testing
