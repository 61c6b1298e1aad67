// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;

namespace zorvane {

class PasswordField;

// The input box that asks for a password: a prompt, one masked field, OK and Cancel,
// laid out as the toolkit's own input box. Its field gives screen readers nothing of
// the password (see PasswordField).
class PasswordInputDialog : public QDialog
{
    Q_OBJECT

public:
    PasswordInputDialog(const QString& prompt, const QString& title, QWidget* parent = nullptr);

    [[nodiscard]] QString labelText() const;
    [[nodiscard]] PasswordField& field() const { return *m_field; }

private:
    QLabel* m_label = nullptr;
    PasswordField* m_field = nullptr;
};

} // namespace zorvane
