// SPDX-License-Identifier: MIT
#pragma once

#include "MainWindowFixture.h"
#include "engine/format/HideHeader.h"
#include "engine/zorvane/HiddenSecretInfo.h"
#include "identity/AppInfo.h"
#include "tests/support/LockedFolder.h"
#include "ui/QtText.h"
#include "ui/StepButton.h"

#include <QList>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Failures show texts as text, not as arrays of characters.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zorvane::test {

// A started main window for driving the operation flows on real files, with
// helpers to prepare files, read what the user saw and simulate the pointer.
class FlowFixture : public MainWindowFixture
{
protected:
    static inline const QString Title = ToQString(appinfo::Title);

    // Starts the window; report lines and dialogs from then on count as new.
    MainWindow& start();
    // start(), then shows the window and waits until it is active, for tests that
    // send it keys. Fails the test when the window never becomes active.
    void startActiveWindow();

    // The texts (time prefix removed) of the report lines added since start() or
    // the last forgetSoFar(), and the dialogs shown since.
    [[nodiscard]] QStringList newLines() const;
    [[nodiscard]] QList<ShownDialog> messageBoxes() const;
    [[nodiscard]] QStringList dialogTitles() const;
    void forgetSoFar();

    // A file under the scratch folder (folders created as needed) holding `size`
    // bytes that differ from those of files with another `seed`.
    QString makeFile(const QString& relativePath, qsizetype size, char seed = 'a');
    [[nodiscard]] QString scratch(const QString& relativePath) const;

    // Prepares a file with a hidden block through the engine itself.
    void hideWithEngine(const QString& secretPath, const QString& carrierPath,
                        const QString& targetPath, const QString& password);
    // The header that `password` opens, or nothing.
    [[nodiscard]] std::optional<HiddenSecretInfo> headerOf(const QString& path,
                                                           const QString& password) const;

    // Chooses a secret and a carrier through the two step buttons.
    void chooseFiles(const QString& secretPath, const QString& carrierPath);
    // Answers for the whole hide flow: target name, the password twice, Yes.
    void queueHide(const QString& typedTarget, const QString& password);

    // Makes `folder` refuse new files, for root too; false when that cannot be
    // done here. TearDown() undoes it.
    [[nodiscard]] bool lockFolder(const QString& folder);
    // Makes a file refuse writes until the test ends; false where that cannot be done.
    [[nodiscard]] bool lockFile(const QString& file);

    // Files the operations left in the application folder besides the settings,
    // the report and the lock.
    [[nodiscard]] QStringList leftoverWorkFiles() const;

    [[nodiscard]] StepButton* stepButton(int number) const; // 1 to 4
    [[nodiscard]] QStringList stepPictures() const;         // keys, secretStep to unhideStep
    [[nodiscard]] QString statusText() const;
    // Moves the pointer over `widget` (its centre by default) through the window,
    // as the window system would.
    void movePointerOver(QWidget* widget, QPoint position = QPoint());
    // Left click on a step button.
    void click(int stepNumber);

    // How often the busy flag went up since start().
    int busyRaised = 0;

    void TearDown() override;

private:
    void unlockFolders();

    std::vector<std::unique_ptr<test::LockedFolder>> m_lockedFolders;
    std::vector<std::unique_ptr<test::UnwritableFile>> m_lockedFiles;
    qsizetype m_linesAtMark = 0;
    qsizetype m_dialogsAtMark = 0;
};

} // namespace zorvane::test
