// SPDX-License-Identifier: MIT
#include "PasswordInputDialog.h"

#include "PasswordField.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvane {

PasswordInputDialog::PasswordInputDialog(const QString& prompt, const QString& title,
                                         QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_label = new QLabel(prompt, this);
    layout->addWidget(m_label);
    m_field = new PasswordField(this);
    m_label->setBuddy(m_field);
    layout->addWidget(m_field);
    // With no prompt the label would leave an empty row above the field.
    m_label->setVisible(!prompt.isEmpty());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_field->setFocus();
}

QString PasswordInputDialog::labelText() const
{
    return m_label->text();
}

} // namespace zorvane
