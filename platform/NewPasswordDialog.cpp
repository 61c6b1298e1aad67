// SPDX-License-Identifier: MIT
#include "NewPasswordDialog.h"

#include "PasswordField.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvane {

NewPasswordDialog::NewPasswordDialog(const QString& prompt, const QString& title,
                                     std::function<QString()> generate, QWidget* parent)
    : QDialog(parent)
    , generate_(std::move(generate))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* rule = new QLabel(prompt, this);
    rule->setWordWrap(true);
    layout->addWidget(rule);

    auto* row = new QHBoxLayout;
    field_ = new QLineEdit(this);
    field_->setEchoMode(QLineEdit::Password);
    rule->setBuddy(field_);
    row->addWidget(field_, 1);
    auto* generateButton = new QPushButton(QStringLiteral("&Generate"), this);
    generateButton->setAutoDefault(false);
    row->addWidget(generateButton);
    layout->addLayout(row);

    reminder_ = new QLabel(
        QStringLiteral("Write this passphrase down now: it is shown only this once."), this);
    reminder_->setWordWrap(true);
    reminder_->hide();
    layout->addWidget(reminder_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(generateButton, &QPushButton::clicked, this, [this] { fillInGenerated(); });
    connect(field_, &QLineEdit::textEdited, this, [this] { typeOwn(); });
}

NewPasswordDialog::~NewPasswordDialog()
{
    // The text is a password: the field lets go of it before the widget goes.
    field_->clear();
}

NewPasswordAnswer NewPasswordDialog::takeAnswer()
{
    return {TakePassword(*field_), generated_};
}

void NewPasswordDialog::fillInGenerated()
{
    field_->setText(generate_());
    field_->setEchoMode(QLineEdit::Normal);
    field_->selectAll();
    generated_ = !field_->text().isEmpty();
    reminder_->setVisible(generated_);
}

// Once the user edits a generated passphrase it is theirs, typed unseen again.
void NewPasswordDialog::typeOwn()
{
    if (!generated_) {
        return;
    }
    generated_ = false;
    field_->setEchoMode(QLineEdit::Password);
    reminder_->hide();
}

} // namespace zorvane
