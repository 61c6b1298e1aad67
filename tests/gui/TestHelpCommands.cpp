// SPDX-License-Identifier: MIT
#include "DesktopFixture.h"
#include "identity/AppInfo.h"
#include "ui/HelpWindow.h"
#include "ui/QtText.h"
#include "ui/StepButton.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>

namespace zorvane::test {
namespace {

class HelpCommands : public DesktopFixture
{
protected:
    void writeDocuments()
    {
        writeFile(helpFolder() + "zrvhelp.html",
                  "<html><head><title>Help fixture</title></head><body>"
                  "<a href=\"#end\">to the end</a> <a href=\"https://example.net/\">a web page</a>"
                  "<p style=\"margin-top: 3000px\"><a name=\"end\"></a>end</p></body></html>");
        writeFile(helpFolder() + "zrvlicense.html",
                  "<html><head><title>Licence fixture</title></head><body>terms</body></html>");
    }

    [[nodiscard]] QList<HelpWindow*> helpWindows() const
    {
        return mainWindow->findChildren<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }

    [[nodiscard]] QStringList visibleTitles() const
    {
        QStringList titles;
        for (const HelpWindow* window : helpWindows()) {
            if (window->isVisible()) {
                titles.append(window->windowTitle());
            }
        }
        titles.sort();
        return titles;
    }
};

TEST_F(HelpCommands, EscapeClosesEachDocumentsWindow)
{
    writeDocuments();
    startDesktopWindow();
    for (const char* item : {"helpItem", "licenseItem"}) {
        SCOPED_TRACE(item);
        trigger(item);
        ASSERT_EQ(helpWindows().size(), 1);
        QPointer<HelpWindow> window = helpWindows().first();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 1000));
    }
}

TEST_F(HelpCommands, EachDocumentOpensOnceInAWindowOfItsOwn)
{
    writeDocuments();
    startDesktopWindow();

    trigger("helpItem");
    trigger("licenseItem");
    trigger("helpItem");
    trigger("licenseItem");

    EXPECT_EQ(visibleTitles(), (QStringList{"Help fixture", "Licence fixture"}));
    EXPECT_EQ(helpWindows().size(), 2);

    // Closed, it opens anew.
    helpWindows().first()->close();
    settle();
    trigger("helpItem");
    trigger("licenseItem");
    EXPECT_EQ(visibleTitles(), (QStringList{"Help fixture", "Licence fixture"}));
}

TEST_F(HelpCommands, F1OpensTheHelp)
{
    writeDocuments();
    startDesktopWindow();
    mainWindow->show();
    QApplication::setActiveWindow(mainWindow.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));

    QTest::keyClick(mainWindow.get(), Qt::Key_F1);

    EXPECT_EQ(visibleTitles(), QStringList{"Help fixture"});
}

TEST_F(HelpCommands, MissingDocumentShowsNothing)
{
    startDesktopWindow();

    trigger("helpItem");
    trigger("licenseItem");

    EXPECT_TRUE(helpWindows().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(HelpCommands, WebLinksGoToTheBrowserAndAnchorsStayInTheWindow)
{
    writeDocuments();
    startDesktopWindow();
    trigger("helpItem");
    ASSERT_EQ(helpWindows().size(), 1);
    auto* browser = helpWindows().first()->findChild<QTextBrowser*>();
    const QUrl page = browser->source();

    emit browser->anchorClicked(QUrl("#end"));
    EXPECT_EQ(browser->source().fragment(), "end");
    EXPECT_EQ(browser->source().adjusted(QUrl::RemoveFragment), page);
    EXPECT_TRUE(urls->opened().isEmpty());

    emit browser->anchorClicked(QUrl("https://example.net/"));
    emit browser->anchorClicked(QUrl("mailto:someone@example.net"));
    EXPECT_EQ(urls->opened(), (QStringList{"https://example.net/", "mailto:someone@example.net"}));
    EXPECT_EQ(browser->source().adjusted(QUrl::RemoveFragment), page);
}

TEST_F(HelpCommands, HomePageOpensAlsoWhileBusy)
{
    startDesktopWindow();
    mainWindow->steps().raiseBusyFlag();

    trigger("homePageItem");

    EXPECT_EQ(urls->opened(), QStringList{ToQString(appinfo::HomePageAddress)});
    EXPECT_TRUE(mainWindow->steps().isBusy());
}

TEST_F(HelpCommands, StatusBarDoubleClickOpensTheHomePageOnlyWhileItShowsIt)
{
    startDesktopWindow();
    mainWindow->show();
    auto* panel = child<QLabel>("statusPanel");

    emit child<StepButton>("secretStep")->mouseMoved();
    ASSERT_NE(panel->text(), ToQString(appinfo::HomePageCaption));
    QTest::mouseDClick(panel, Qt::LeftButton);
    EXPECT_TRUE(urls->opened().isEmpty()) << "a step button's hint is no link";

    invoke("onHoverBackground");
    ASSERT_EQ(panel->text(), ToQString(appinfo::HomePageCaption));
    QTest::mouseDClick(panel, Qt::LeftButton);
    EXPECT_EQ(urls->opened(), QStringList{ToQString(appinfo::HomePageAddress)});
}

} // namespace
} // namespace zorvane::test
