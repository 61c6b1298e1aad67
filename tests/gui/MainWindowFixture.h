// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/ScriptedDialogService.h"
#include "ui/MainWindow.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace zorvane::test {

// A fresh main window per test: temporary application and home folders, scripted
// dialogs, a fixed clock, and a recorder in place of ending the program.
class MainWindowFixture : public ::testing::Test
{
protected:
    static const QDateTime Now; // 14:05:09

    void SetUp() override;
    void TearDown() override;

    // Builds the window (its load steps run); files written before this act as
    // files of earlier runs.
    MainWindow& startMainWindow();

    [[nodiscard]] QString appFolder() const;  // with a trailing "/"
    [[nodiscard]] QString homeFolder() const; // with a trailing "/"
    [[nodiscard]] QString settingsPath() const;
    [[nodiscard]] QString reportPath() const;
    [[nodiscard]] QString scratchFolder() const; // for test files, with a trailing "/"

    void writeFile(const QString& path, const QByteArray& contents) const;
    [[nodiscard]] static QByteArray readFile(const QString& path);

    // The lines of the Messages Report list.
    [[nodiscard]] QStringList reportLines() const;
    // `text` after the time prefix of a report line.
    [[nodiscard]] static QString line(const QString& text);

    // Runs a private handler of the window by its name.
    void invoke(const char* handler);
    // Triggers a menu item or toolbar button by its object name.
    void trigger(const char* actionName);

    template<typename T>
    [[nodiscard]] T* child(const char* name) const
    {
        T* found = mainWindow->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    ScriptedDialogService dialogs;
    int endProgramCalls = 0;
    std::unique_ptr<MainWindow> mainWindow;

private:
    QTemporaryDir m_root;
    QString m_previousCurrentFolder;
};

} // namespace zorvane::test
