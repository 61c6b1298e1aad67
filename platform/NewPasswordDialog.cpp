// SPDX-License-Identifier: MIT
#include "NewPasswordDialog.h"

#include "PasswordField.h"
#include "TransientClipboard.h"
#include "engine/GeneratedPassphrase.h"
#include "engine/PasswordRules.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zorvane {
namespace {

// What the sealed rule says of a password: what it still misses (empty once it is met)
// and zxcvbn's estimate, for the strength bar.
struct RuleVerdict
{
    QString missing;
    double bits = 0;
};

// The one place the box asks the rule, with the password's UTF-8 bytes.
RuleVerdict SealedRuleVerdict(std::string_view password, const PasswordContext& context)
{
    if (password.empty()) {
        return {QStringLiteral("Type a password of at least %1 characters, or press Generate.")
                    .arg(MinSealedPasswordLength)};
    }
    if (const std::string_view problem = PasswordProblem(password); !problem.empty()) {
        return {QStringLiteral("The password cannot be used: ") +
                QString::fromUtf8(problem.data(), static_cast<qsizetype>(problem.size())) +
                QLatin1Char('.')};
    }
    const SealedPasswordCheck check = CheckSealedPassword(password, context);
    const double bits = check.lowestBits;
    const std::size_t length = PasswordLength(password);
    if (length < MinSealedPasswordLength) {
        return {QStringLiteral("%1 more characters are needed (%2 typed, at least %3).")
                    .arg(MinSealedPasswordLength - length)
                    .arg(length)
                    .arg(MinSealedPasswordLength),
                bits};
    }
    if (length > MaxSealedPasswordLength) {
        return {QStringLiteral("%1 characters too many (at most %2).")
                    .arg(length - MaxSealedPasswordLength)
                    .arg(MaxSealedPasswordLength),
                bits};
    }
    if (!check.weakness.empty()) {
        return {QStringLiteral("The password is ") + QString::fromStdString(check.weakness) +
                    QStringLiteral(". Add words that do not belong together."),
                bits};
    }
    return {QString(), bits};
}

// A field's text in guarded memory; the UTF-8 copy made on the way is wiped.
std::optional<GuardedPassword> GuardedText(const QLineEdit& field)
{
    QByteArray utf8 = field.text().toUtf8();
    auto guarded = GuardedPassword::Copy(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    utf8.fill('\0');
    return guarded;
}

// Width of the widest passphrase the generator can give, in `metrics`.
int WidestPassphraseWidth(const QFontMetrics& metrics)
{
    int widest = 0;
    for (const char character : PassphraseAlphabet) {
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(character)));
    }
    return widest * static_cast<int>(PassphraseGroups * PassphraseGroupLength) +
           metrics.horizontalAdvance(QLatin1Char('-')) * static_cast<int>(PassphraseGroups - 1);
}

// The strength bar runs to twice what the rule needs.
constexpr int StrengthBarBits = static_cast<int>(2 * MinSealedPasswordBits);

} // namespace

NewPasswordDialog::NewPasswordDialog(const QString& rule, const QString& title,
                                     const QString& accessibleName, TransientClipboard& clipboard,
                                     Generator generator, QWidget* parent)
    : QDialog(parent)
    , clipboard_(clipboard)
    , generate_(std::move(generator))
{
    setWindowTitle(title);
    // A box of fixed size asks the window manager for no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    // The box follows its content: the whole rule, the whole passphrase, every verdict.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    rule_ = new QLabel(rule, this);
    rule_->setWordWrap(true);
    layout->addWidget(rule_);

    auto* row = new QHBoxLayout;
    field_ = new QLineEdit(this);
    field_->setEchoMode(QLineEdit::Password);
    field_->setAccessibleName(accessibleName);
    field_->setAccessibleDescription(rule);
    rule_->setBuddy(field_);
    row->addWidget(field_, 1);
    auto* generateButton = new QPushButton(QStringLiteral("&Generate"), this);
    generateButton->setAutoDefault(false);
    generateButton->setAccessibleDescription(
        QStringLiteral("Fills in a random passphrase and shows it"));
    row->addWidget(generateButton);
    copyButton_ = new QPushButton(QStringLiteral("&Copy"), this);
    copyButton_->setAutoDefault(false);
    copyButton_->setEnabled(false);
    copyButton_->setAccessibleDescription(QStringLiteral(
        "Copies the generated passphrase; the clipboard is cleared after 30 seconds"));
    row->addWidget(copyButton_);
    layout->addLayout(row);

    retypeLabel_ = new QLabel(this);
    layout->addWidget(retypeLabel_);
    retype_ = new QLineEdit(this);
    retype_->setEchoMode(QLineEdit::Password);
    retypeLabel_->setBuddy(retype_);
    layout->addWidget(retype_);

    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("verdict"));
    verdict_->setWordWrap(true);
    layout->addWidget(verdict_);
    strength_ = new QProgressBar(this);
    strength_->setObjectName(QStringLiteral("strength"));
    strength_->setRange(0, StrengthBarBits);
    strength_->setAccessibleName(QStringLiteral("Strength"));
    layout->addWidget(strength_);

    reminder_ = new QLabel(this);
    reminder_->setWordWrap(true);
    reminder_->hide();
    layout->addWidget(reminder_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(generateButton, &QPushButton::clicked, this, [this] { generate(); });
    connect(copyButton_, &QPushButton::clicked, this, [this] { copyGenerated(); });
    connect(field_, &QLineEdit::textEdited, this, [this] { typeOwn(); });
    connect(field_, &QLineEdit::textChanged, this, [this] { showVerdict(); });
    connect(retype_, &QLineEdit::textChanged, this, [this] { showVerdict(); });

    typeOwn();
    showVerdict();
    fitToContent();
}

NewPasswordDialog::~NewPasswordDialog()
{
    // The texts are passwords: the fields let go of them before the widgets go.
    field_->clear();
    retype_->clear();
}

void NewPasswordDialog::setPasswordContext(PasswordContext context)
{
    context_ = std::move(context);
    showVerdict();
}

void NewPasswordDialog::setMinimumContentWidth(int width)
{
    minimumContentWidth_ = width;
    fitToContent();
}

std::optional<GuardedPassword> NewPasswordDialog::takePassword()
{
    if (result() != QDialog::Accepted) {
        return std::nullopt;
    }
    auto password = TakePassword(*field_);
    (void)TakePassword(*retype_);
    return password;
}

void NewPasswordDialog::generate()
{
    const auto passphrase = generate_ ? generate_() : std::nullopt;
    if (!passphrase) {
        verdict_->setText(QStringLiteral("No passphrase could be made: the system's random source "
                                         "or protected memory is not to be had."));
        return;
    }
    generated_ = true;
    field_->setEchoMode(QLineEdit::Normal);
    field_->setText(
        QString::fromLatin1(passphrase->text().data(), static_cast<qsizetype>(passphrase->size())));
    field_->setCursorPosition(0);
    copyButton_->setEnabled(true);
    retypeLabel_->setText(QStringLiteral("Type the passphrase &again as you noted it:"));
    retype_->setAccessibleName(QStringLiteral("Passphrase as noted"));
    retype_->clear();
    reminder_->setText(QStringLiteral("Write this passphrase down now: it is shown only this once, "
                                      "and it is the only key to the file."));
    reminder_->show();
    retype_->setFocus();
    showVerdict();
}

void NewPasswordDialog::copyGenerated()
{
    const auto passphrase = GuardedText(*field_);
    if (!generated_ || !passphrase || !clipboard_.put(*passphrase)) {
        return;
    }
    reminder_->setText(QStringLiteral("Copied. The clipboard is cleared again in 30 seconds, "
                                      "unless something else is copied first. Write the "
                                      "passphrase down: it is the only key to the file."));
}

// Once the user edits a generated passphrase it is theirs, typed unseen again.
void NewPasswordDialog::typeOwn()
{
    if (generated_) {
        generated_ = false;
        field_->setEchoMode(QLineEdit::Password);
        reminder_->hide();
    }
    copyButton_->setEnabled(false);
    retypeLabel_->setText(QStringLiteral("Type the password &again:"));
    retype_->setAccessibleName(QStringLiteral("Password again"));
}

void NewPasswordDialog::showVerdict()
{
    const auto typed = GuardedText(*field_);
    const RuleVerdict verdict =
        typed ? SealedRuleVerdict(typed->text(), context_)
              : RuleVerdict{QStringLiteral("No protected memory for the password.")};
    const bool retypeEmpty = retype_->text().isEmpty();
    const bool same = !retypeEmpty && retype_->text() == field_->text();
    QString text = verdict.missing;
    if (text.isEmpty()) {
        if (retypeEmpty) {
            text = generated_ ? QStringLiteral("Type the passphrase below as you noted it.")
                              : QStringLiteral("The password meets the rule. Type it again below.");
        } else if (!same) {
            text = generated_ ? QStringLiteral("What is typed below is not the passphrase.")
                              : QStringLiteral("The two passwords are not the same yet.");
        } else {
            text = QStringLiteral("The password meets the rule.");
        }
    }
    verdict_->setText(text);
    const int bits = static_cast<int>(std::floor(verdict.bits));
    strength_->setValue(std::clamp(bits, 0, StrengthBarBits));
    strength_->setFormat(QStringLiteral("about %1 bits; %2 are needed")
                             .arg(bits)
                             .arg(static_cast<int>(MinSealedPasswordBits)));
    okButton_->setEnabled(verdict.missing.isEmpty() && same);
}

void NewPasswordDialog::fitToContent()
{
    // The field holds the widest passphrase whole, so no part of it scrolls out of view.
    QStyleOptionFrame option;
    option.initFrom(field_);
    option.lineWidth = field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field_);
    constexpr int LineEditTextPadding = 2 * 2 + 1; // the line edit's margin each side, the cursor
    const QFontMetrics metrics(field_->font());
    const QMargins textMargins = field_->textMargins();
    const QSize text(WidestPassphraseWidth(metrics) + LineEditTextPadding + textMargins.left() +
                         textMargins.right(),
                     metrics.height());
    field_->setMinimumWidth(
        field_->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field_).width());

    // The rule wraps within the width of the row below it (or the title's), so that the
    // box grows in height, not in width, for a longer rule or a larger font.
    const QMargins margins = layout()->contentsMargins();
    const int rowWidth = layout()->itemAt(1)->layout()->sizeHint().width();
    const int width = std::max(rowWidth, minimumContentWidth_ - margins.left() - margins.right());
    rule_->setFixedWidth(width);
    for (QLabel* label : {verdict_, reminder_}) {
        label->setMaximumWidth(width);
    }
}

} // namespace zorvane
