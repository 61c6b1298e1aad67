#include "FormFixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMetaObject>

namespace zorvane::testing {

const QDateTime FormFixture::Now{QDate(2024, 3, 5), QTime(14, 5, 9)};

void FormFixture::SetUp()
{
    ASSERT_TRUE(root_.isValid());
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("app")));
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("home")));
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("scratch")));
    previousCurrentFolder_ = QDir::currentPath();
}

void FormFixture::TearDown()
{
    form.reset();
    // File dialogs move the current folder; leave it as it was for the next test.
    QDir::setCurrent(previousCurrentFolder_);
}

Form1& FormFixture::startForm()
{
    Form1Services services{dialogs, AppFolders{appFolder(), homeFolder()}};
    services.clock = [] { return Now; };
    services.endProgram = [this] { ++endProgramCalls; };
    form = std::make_unique<Form1>(std::move(services));
    return *form;
}

QString FormFixture::appFolder() const
{
    return root_.path() + QStringLiteral("/app/");
}

QString FormFixture::homeFolder() const
{
    return root_.path() + QStringLiteral("/home/");
}

QString FormFixture::settingsPath() const
{
    return appFolder() + QStringLiteral("zorvane.ini");
}

QString FormFixture::reportPath() const
{
    return appFolder() + QStringLiteral("msg.rep");
}

QString FormFixture::scratchFolder() const
{
    return root_.path() + QStringLiteral("/scratch/");
}

void FormFixture::writeFile(const QString& path, const QByteArray& contents) const
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(contents), contents.size());
}

QByteArray FormFixture::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QStringList FormFixture::reportLines() const
{
    QStringList lines;
    const auto* list = form->findChild<QListWidget*>(QStringLiteral("stateList"));
    for (int row = 0; row < list->count(); ++row) {
        lines.append(list->item(row)->text());
    }
    return lines;
}

QString FormFixture::line(const QString& text)
{
    return Now.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text;
}

void FormFixture::invoke(const char* handler)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(form.get(), handler, Qt::DirectConnection)) << handler;
}

void FormFixture::trigger(const char* actionName)
{
    auto* action = form->findChild<QAction*>(QLatin1String(actionName));
    ASSERT_NE(action, nullptr) << actionName;
    action->trigger();
}

} // namespace zorvane::testing
