// SPDX-License-Identifier: MIT
#pragma once

#include "DialogService.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

namespace zorvane {

// The box for a new password of a sealed file: the rule, a masked field, and a
// Generate button. A generated passphrase is shown in the field, read-only, with a
// reminder to write it down; once the user edits it, it is masked again and counts as
// typed.
class NewPasswordDialog : public QDialog
{
public:
    NewPasswordDialog(const QString& prompt, const QString& title,
                      std::function<QString()> generate, QWidget* parent = nullptr);
    ~NewPasswordDialog() override;

    // The password in guarded memory; the field is empty afterwards.
    [[nodiscard]] NewPasswordAnswer takeAnswer();

private:
    void fillInGenerated();
    void typeOwn();

    std::function<QString()> generate_;
    QLineEdit* field_ = nullptr;
    QLabel* reminder_ = nullptr;
    bool generated_ = false;
};

} // namespace zorvane
