// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"
#include "engine/zorvane/PasswordRules.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zorvane {

class AnnouncementLine;
class PasswordField;
class TransientClipboard;

// The box for a new password of a sealed file: the rule, the masked field, a Generate
// and a Copy button, a second field to type the password again, what the rule still
// misses and a strength bar. OK stays disabled until the rule is met and both fields
// agree, so a refused password never ends the flow. A generated passphrase is shown
// whole, and typed once in the second field as a check that it was noted.
// The box sizes itself to its text at any scale and font.
class NewPasswordDialog : public QDialog
{
public:
    using Generator = std::function<std::optional<GuardedPassword>()>;

    // `accessibleName` is what screen readers call the field; the rule is its
    // description.
    NewPasswordDialog(const QString& rule, const QString& title, const QString& accessibleName,
                      TransientClipboard& clipboard, Generator generate, QWidget* parent = nullptr);
    ~NewPasswordDialog() override;

    // What a guesser would try first (the files' names): the verdict weighs it.
    void setPasswordContext(PasswordContext context);

    // At least this wide, e.g. so that the window manager shows the whole title.
    void setMinimumContentWidth(int width);

    // The accepted password in guarded memory; both fields are cleared. Nothing
    // before OK, or when guarded memory could not be had.
    [[nodiscard]] std::optional<GuardedPassword> takePassword();

private:
    void generate();
    void copyGenerated();
    void typeOwn();
    void showVerdict();
    void speakVerdict();
    void fitToContent();

    TransientClipboard& m_clipboard;
    Generator m_generate;
    QLabel* m_rule = nullptr;
    PasswordField* m_field = nullptr;
    QPushButton* m_copyButton = nullptr;
    QLabel* m_retypeLabel = nullptr;
    PasswordField* m_retype = nullptr;
    QLabel* m_verdict = nullptr;
    AnnouncementLine* m_verdictNotice = nullptr;
    QTimer m_verdictPause;
    QString m_spokenVerdict;
    QProgressBar* m_strength = nullptr;
    QLabel* m_reminder = nullptr;
    QPushButton* m_okButton = nullptr;
    PasswordContext m_context;
    int m_minimumContentWidth = 0;
    bool m_generated = false;
};

} // namespace zorvane
