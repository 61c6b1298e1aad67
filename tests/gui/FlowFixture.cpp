// SPDX-License-Identifier: MIT
#include "FlowFixture.h"

#include "engine/zorvane/HiddenCarrier.h"
#include "engine/zorvane/HideFormat.h"
#include "tests/support/GuardedText.h"
#include "ui/StepButton.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

namespace zorvane::test {
namespace {} // namespace

MainWindow& FlowFixture::start()
{
    startMainWindow();
    QObject::connect(mainWindow.get(), &MainWindow::busyChanged, mainWindow.get(),
                     [this](bool busy) {
                         if (busy) {
                             ++busyRaised;
                         }
                     });
    forgetSoFar();
    return *mainWindow;
}

void FlowFixture::startActiveWindow()
{
    start();
    mainWindow->show();
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
}

void FlowFixture::forgetSoFar()
{
    m_linesAtMark = reportLines().size();
    m_dialogsAtMark = dialogs.shown().size();
}

QStringList FlowFixture::newLines() const
{
    QStringList lines;
    const QStringList all = reportLines();
    const QString prefix = line(QString());
    for (qsizetype row = m_linesAtMark; row < all.size(); ++row) {
        EXPECT_TRUE(all[row].startsWith(prefix)) << all[row].toStdString();
        lines.append(all[row].mid(prefix.size()));
    }
    return lines;
}

QList<ShownDialog> FlowFixture::messageBoxes() const
{
    QList<ShownDialog> boxes;
    for (const ShownDialog& dialog : dialogs.shown().mid(m_dialogsAtMark)) {
        if (dialog.kind == ShownDialog::Kind::Message) {
            boxes.append(dialog);
        }
    }
    return boxes;
}

QStringList FlowFixture::dialogTitles() const
{
    QStringList titles;
    for (const ShownDialog& dialog : dialogs.shown().mid(m_dialogsAtMark)) {
        titles.append(dialog.title);
    }
    return titles;
}

QString FlowFixture::scratch(const QString& relativePath) const
{
    return scratchFolder() + relativePath;
}

QString FlowFixture::makeFile(const QString& relativePath, qsizetype size, char seed)
{
    const QString path = scratch(relativePath);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QByteArray contents(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        contents[i] = static_cast<char>(seed + i % 23);
    }
    writeFile(path, contents);
    return path;
}

void FlowFixture::hideWithEngine(const QString& secretPath, const QString& carrierPath,
                                 const QString& targetPath, const QString& password)
{
    const auto hidden = HideFormat::Ordinary().hideFile(
        secretPath.toStdString(), carrierPath.toStdString(), targetPath.toStdString(),
        Guarded(password.toStdString()), EngineContext{});
    ASSERT_TRUE(hidden) << hidden.error().message();
}

std::optional<HiddenSecretInfo> FlowFixture::headerOf(const QString& path,
                                                      const QString& password) const
{
    const auto opened =
        HiddenCarrier::Open(path.toStdString(), Guarded(password.toStdString()), EngineContext{});
    if (!opened) {
        return std::nullopt;
    }
    return opened->info();
}

void FlowFixture::chooseFiles(const QString& secretPath, const QString& carrierPath)
{
    dialogs.queueFileAnswer(secretPath);
    dialogs.queueFileAnswer(carrierPath);
    invoke("chooseSecret");
    invoke("chooseCarrier");
    ASSERT_EQ(mainWindow->steps().secretPath(), secretPath);
    ASSERT_EQ(mainWindow->steps().carrierPath(), carrierPath);
}

void FlowFixture::queueHide(const QString& typedTarget, const QString& password)
{
    dialogs.queueFileAnswer(typedTarget);
    dialogs.queueInputAnswer(password);
    dialogs.queueInputAnswer(password);
    dialogs.queueMessageAnswer(MessageAnswer::Yes);
}

bool FlowFixture::lockFolder(const QString& folder)
{
    m_lockedFolders.push_back(
        std::make_unique<test::LockedFolder>(QFile::encodeName(folder).toStdString()));
    return m_lockedFolders.back()->locked();
}

bool FlowFixture::lockFile(const QString& file)
{
    m_lockedFiles.push_back(
        std::make_unique<test::UnwritableFile>(QFile::encodeName(file).toStdString()));
    return m_lockedFiles.back()->locked();
}

void FlowFixture::unlockFolders()
{
    m_lockedFiles.clear();
    m_lockedFolders.clear();
}

void FlowFixture::TearDown()
{
    unlockFolders();
    MainWindowFixture::TearDown();
}

QStringList FlowFixture::leftoverWorkFiles() const
{
    QStringList names = QDir(appFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll("zorvane.ini");
    names.removeAll("msg.rep");
    names.removeAll("zorvane.lock");
    return names;
}

StepButton* FlowFixture::stepButton(int number) const
{
    static constexpr const char* Names[] = {"secretStep", "carrierStep", "hideStep", "unhideStep"};
    return child<StepButton>(Names[number - 1]);
}

QStringList FlowFixture::stepPictures() const
{
    QStringList keys;
    for (int number = 1; number <= 4; ++number) {
        keys.append(stepButton(number)->pictureKey());
    }
    return keys;
}

QString FlowFixture::statusText() const
{
    return child<QLabel>("statusPanel")->text();
}

void FlowFixture::movePointerOver(QWidget* widget, QPoint position)
{
    if (position.isNull()) {
        position = widget->rect().center();
    }
    if (!mainWindow->isVisible()) {
        mainWindow->show();
    }
    // Until the window is exposed, the window system drops pointer events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    // Hovering means no button is held; a double click elsewhere may have left
    // QTest believing one still is.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    const QPoint inWindow = widget->mapTo(mainWindow.get(), position);
    // A move to where the pointer already is would be dropped as no movement.
    QTest::mouseMove(mainWindow->windowHandle(), inWindow + QPoint(1, 1));
    QTest::mouseMove(mainWindow->windowHandle(), inWindow);
}

void FlowFixture::click(int stepNumber)
{
    QTest::mouseClick(stepButton(stepNumber), Qt::LeftButton);
}

} // namespace zorvane::test
