// SPDX-License-Identifier: MIT
#include "MainWindowFixture.h"

#include "ui/ReportTime.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMetaObject>

namespace zorvane::test {

const QDateTime MainWindowFixture::Now{QDate(2024, 3, 5), QTime(14, 5, 9)};

void MainWindowFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("app")));
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("home")));
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("scratch")));
    m_previousCurrentFolder = QDir::currentPath();
}

void MainWindowFixture::TearDown()
{
    mainWindow.reset();
    // File dialogs move the current folder; leave it as it was for the next test.
    QDir::setCurrent(m_previousCurrentFolder);
}

MainWindow& MainWindowFixture::startMainWindow()
{
    MainWindowServices services{dialogs, AppFolders{appFolder(), homeFolder()}};
    services.clock = [] { return Now; };
    services.endProgram = [this] { ++endProgramCalls; };
    mainWindow = std::make_unique<MainWindow>(std::move(services));
    return *mainWindow;
}

QString MainWindowFixture::appFolder() const
{
    return m_root.path() + QStringLiteral("/app/");
}

QString MainWindowFixture::homeFolder() const
{
    return m_root.path() + QStringLiteral("/home/");
}

QString MainWindowFixture::settingsPath() const
{
    return appFolder() + QStringLiteral("zorvane.ini");
}

QString MainWindowFixture::reportPath() const
{
    return appFolder() + QStringLiteral("msg.rep");
}

QString MainWindowFixture::scratchFolder() const
{
    return m_root.path() + QStringLiteral("/scratch/");
}

void MainWindowFixture::writeFile(const QString& path, const QByteArray& contents) const
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(contents), contents.size());
}

QByteArray MainWindowFixture::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QStringList MainWindowFixture::reportLines() const
{
    QStringList lines;
    const auto* list = mainWindow->findChild<QListWidget*>(QStringLiteral("reportList"));
    for (int row = 0; row < list->count(); ++row) {
        lines.append(list->item(row)->text());
    }
    return lines;
}

QString MainWindowFixture::line(const QString& text)
{
    return ReportTimeText(Now.time(), QLocale::system()) + QLatin1Char(' ') + text;
}

void MainWindowFixture::invoke(const char* handler)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(mainWindow.get(), handler, Qt::DirectConnection))
        << handler;
}

void MainWindowFixture::trigger(const char* actionName)
{
    auto* action = mainWindow->findChild<QAction*>(QLatin1String(actionName));
    ASSERT_NE(action, nullptr) << actionName;
    action->trigger();
}

} // namespace zorvane::test
