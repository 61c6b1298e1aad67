// SPDX-License-Identifier: MIT
#include "NewPasswordDialog.h"

#include "PasswordField.h"
#include "ScreenReaderNotices.h"
#include "TransientClipboard.h"
#include "engine/zorvane/GeneratedPassphrase.h"
#include "engine/zorvane/PasswordRules.h"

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
// and the engine's one estimate, which the text and the strength bar both show.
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
    const SealedPasswordVerdict verdict = AssessNewSealedPassword(password, context);
    const double bits = verdict.bits;
    const std::size_t length = PasswordLength(password);
    switch (verdict.problem) {
    case SealedPasswordProblem::None:
        return {QString(), bits};
    case SealedPasswordProblem::ControlCharacter:
        return {QStringLiteral("The password cannot be used: ") +
                QString::fromStdString(verdict.reason) + QLatin1Char('.')};
    case SealedPasswordProblem::Length:
        if (length < MinSealedPasswordLength) {
            return {QStringLiteral("%1 more characters are needed (%2 typed, at least %3).")
                        .arg(MinSealedPasswordLength - length)
                        .arg(length)
                        .arg(MinSealedPasswordLength),
                    bits};
        }
        return {QStringLiteral("%1 characters too many (at most %2).")
                    .arg(length - MaxSealedPasswordLength)
                    .arg(MaxSealedPasswordLength),
                bits};
    case SealedPasswordProblem::ReadablePassword:
    case SealedPasswordProblem::Guessable:
    case SealedPasswordProblem::Unchecked:
        break;
    }
    return {QStringLiteral("The password is ") + QString::fromStdString(verdict.reason) +
                QStringLiteral(". Add words that do not belong together."),
            bits};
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

// Screen readers hear the verdict once typing pauses for this long, not at each key.
constexpr std::chrono::milliseconds VerdictPause{700};

// The strength bar runs to twice what the rule needs.
constexpr int StrengthBarBits = static_cast<int>(2 * MinSealedPasswordBits);

} // namespace

NewPasswordDialog::NewPasswordDialog(const QString& rule, const QString& title,
                                     const QString& accessibleName, TransientClipboard& clipboard,
                                     Generator generator, QWidget* parent)
    : QDialog(parent)
    , m_clipboard(clipboard)
    , m_generate(std::move(generator))
{
    setWindowTitle(title);
    // A box of fixed size asks the window manager for no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    // The box follows its content: the whole rule, the whole passphrase, every verdict.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_rule = new QLabel(rule, this);
    m_rule->setWordWrap(true);
    layout->addWidget(m_rule);

    auto* row = new QHBoxLayout;
    m_field = new PasswordField(this);
    m_field->setAccessibleName(accessibleName);
    m_field->setAccessibleDescription(rule);
    m_rule->setBuddy(m_field);
    row->addWidget(m_field, 1);
    auto* generateButton = new QPushButton(QStringLiteral("&Generate"), this);
    generateButton->setAutoDefault(false);
    generateButton->setAccessibleDescription(
        QStringLiteral("Fills in a random passphrase and shows it"));
    row->addWidget(generateButton);
    m_copyButton = new QPushButton(QStringLiteral("&Copy"), this);
    m_copyButton->setAutoDefault(false);
    m_copyButton->setEnabled(false);
    m_copyButton->setAccessibleDescription(QStringLiteral(
        "Copies the generated passphrase; the clipboard is cleared after 30 seconds"));
    row->addWidget(m_copyButton);
    layout->addLayout(row);

    m_retypeLabel = new QLabel(this);
    layout->addWidget(m_retypeLabel);
    m_retype = new PasswordField(this);
    m_retypeLabel->setBuddy(m_retype);
    layout->addWidget(m_retype);

    m_verdict = new QLabel(this);
    m_verdict->setObjectName(QStringLiteral("verdict"));
    m_verdict->setWordWrap(true);
    layout->addWidget(m_verdict);
    m_strength = new QProgressBar(this);
    m_strength->setObjectName(QStringLiteral("strength"));
    m_strength->setRange(0, StrengthBarBits);
    m_strength->setAccessibleName(QStringLiteral("Strength"));
    layout->addWidget(m_strength);

    m_reminder = new QLabel(this);
    m_reminder->setWordWrap(true);
    m_reminder->hide();
    layout->addWidget(m_reminder);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(generateButton, &QPushButton::clicked, this, [this] { generate(); });
    connect(m_copyButton, &QPushButton::clicked, this, [this] { copyGenerated(); });
    connect(m_field, &PasswordField::passwordEdited, this, [this] { typeOwn(); });
    connect(m_field, &PasswordField::passwordChanged, this, [this] { showVerdict(); });
    connect(m_retype, &PasswordField::passwordChanged, this, [this] { showVerdict(); });
    // Both fields first, so that typing on after Tab never presses a button.
    setTabOrder(m_field, m_retype);
    setTabOrder(m_retype, generateButton);
    setTabOrder(generateButton, m_copyButton);
    setTabOrder(m_copyButton, m_okButton);
    setTabOrder(m_okButton, buttons->button(QDialogButtonBox::Cancel));

    m_verdictNotice = new AnnouncementLine(this);
    m_verdictPause.setSingleShot(true);
    m_verdictPause.setInterval(VerdictPause);
    connect(&m_verdictPause, &QTimer::timeout, this, [this] { speakVerdict(); });

    typeOwn();
    showVerdict();
    // The first verdict repeats the rule that the field's description gives.
    m_spokenVerdict = m_verdict->text();
    fitToContent();
}

NewPasswordDialog::~NewPasswordDialog() = default;

void NewPasswordDialog::setPasswordContext(PasswordContext context)
{
    m_context = std::move(context);
    showVerdict();
}

void NewPasswordDialog::setMinimumContentWidth(int width)
{
    m_minimumContentWidth = width;
    fitToContent();
}

std::optional<GuardedPassword> NewPasswordDialog::takePassword()
{
    if (result() != QDialog::Accepted) {
        return std::nullopt;
    }
    auto password = m_field->takePassword();
    static_cast<void>(m_retype->takePassword());
    return password;
}

void NewPasswordDialog::generate()
{
    const auto passphrase = m_generate ? m_generate() : std::nullopt;
    if (!passphrase) {
        m_verdict->setText(QStringLiteral("No passphrase could be made: the system's random source "
                                          "or protected memory is not to be had."));
        m_verdictPause.start();
        return;
    }
    m_generated = true;
    m_field->showPassword(passphrase->text());
    m_field->setCursorPosition(0);
    m_copyButton->setEnabled(true);
    m_retypeLabel->setText(QStringLiteral("Type the passphrase &again as you noted it:"));
    m_retype->setAccessibleName(QStringLiteral("Passphrase as noted"));
    // Typed from the note, not pasted: a paste would prove nothing was noted.
    m_retype->setPasteAllowed(false);
    m_retype->forget();
    m_reminder->setText(
        QStringLiteral("Write this passphrase down now: it is shown only this once, "
                       "and it is the only key to the file."));
    m_reminder->show();
    m_retype->setFocus();
    showVerdict();
}

void NewPasswordDialog::copyGenerated()
{
    const auto passphrase = m_field->password();
    if (!m_generated || !passphrase || !m_clipboard.put(*passphrase)) {
        return;
    }
    m_reminder->setText(QStringLiteral("Copied. The clipboard is cleared again in 30 seconds, "
                                       "unless something else is copied first. Write the "
                                       "passphrase down: it is the only key to the file."));
}

// Once the user edits a generated passphrase it is theirs, typed unseen again.
void NewPasswordDialog::typeOwn()
{
    if (m_generated) {
        m_generated = false;
        m_reminder->hide();
    }
    m_retype->setPasteAllowed(true);
    m_copyButton->setEnabled(false);
    m_retypeLabel->setText(QStringLiteral("Type the password &again:"));
    m_retype->setAccessibleName(QStringLiteral("Password again"));
}

void NewPasswordDialog::showVerdict()
{
    const auto typed = m_field->password();
    const RuleVerdict verdict =
        typed ? SealedRuleVerdict(typed->text(), m_context)
              : RuleVerdict{QStringLiteral("No protected memory for the password.")};
    const bool retypeEmpty = m_retype->isEmpty();
    const bool same = !retypeEmpty && m_retype->holdsSameAs(*m_field);
    QString text = verdict.missing;
    if (text.isEmpty()) {
        if (retypeEmpty) {
            text = m_generated
                       ? QStringLiteral("Type the passphrase below as you noted it.")
                       : QStringLiteral("The password meets the rule. Type it again below.");
        } else if (!same) {
            text = m_generated ? QStringLiteral("What is typed below is not the passphrase.")
                               : QStringLiteral("The two passwords are not the same yet.");
        } else {
            text = QStringLiteral("The password meets the rule.");
        }
    }
    if (text != m_verdict->text()) {
        m_verdict->setText(text);
        m_verdictPause.start();
    }
    // A generated passphrase is as strong as its draw, which no guesser's model knows.
    const int bits = m_generated ? PassphraseBits : static_cast<int>(std::floor(verdict.bits));
    m_strength->setValue(std::clamp(bits, 0, StrengthBarBits));
    m_strength->setFormat(QStringLiteral("about %1 bits; %2 are needed")
                              .arg(bits)
                              .arg(static_cast<int>(MinSealedPasswordBits)));
    m_okButton->setEnabled(verdict.missing.isEmpty() && same);
}

// A label's new text is not read out by screen readers; the notice is.
void NewPasswordDialog::speakVerdict()
{
    if (m_verdict->text() == m_spokenVerdict) {
        return;
    }
    m_spokenVerdict = m_verdict->text();
    m_verdictNotice->announce(m_spokenVerdict);
}

void NewPasswordDialog::fitToContent()
{
    // The field holds the widest passphrase whole, so no part of it scrolls out of view.
    QStyleOptionFrame option;
    option.initFrom(m_field);
    option.lineWidth =
        m_field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_field);
    constexpr int LineEditTextPadding = 2 * 2 + 1; // the line edit's margin each side, the cursor
    const QFontMetrics metrics(m_field->font());
    const QMargins textMargins = m_field->textMargins();
    const QSize text(WidestPassphraseWidth(metrics) + LineEditTextPadding + textMargins.left() +
                         textMargins.right(),
                     metrics.height());
    m_field->setMinimumWidth(
        m_field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, m_field).width());

    // The rule wraps within the width of the row below it (or the title's), so that the
    // box grows in height, not in width, for a longer rule or a larger font.
    const QMargins margins = layout()->contentsMargins();
    const int rowWidth = layout()->itemAt(1)->layout()->sizeHint().width();
    const int width = std::max(rowWidth, m_minimumContentWidth - margins.left() - margins.right());
    m_rule->setFixedWidth(width);
    for (QLabel* label : {m_verdict, m_reminder}) {
        label->setMaximumWidth(width);
    }
}

} // namespace zorvane
