// SPDX-License-Identifier: MIT
#include "PasswordQuestions.h"

#include "FlowServices.h"
#include "FlowTexts.h"
#include "engine/GeneratedPassphrase.h"
#include "engine/PasswordRules.h"
#include "platform/DialogService.h"

namespace zorvane {
namespace {

// The typed password in guarded memory; its UTF-8 copy is wiped on the way. Nothing
// (after a report line) when guarded memory could not be had.
std::optional<GuardedPassword> Guarded(FlowServices& host, const QString& password)
{
    QByteArray utf8 = password.toUtf8();
    auto guarded = GuardedPassword::Copy(std::string_view(utf8.constData(), utf8.size()));
    utf8.fill('\0');
    if (!guarded) {
        host.report(QStringLiteral("--no protected memory for the password"));
    }
    return guarded;
}

// Tells the user when `password` holds a character that cannot be used.
bool RefusedForControlCharacters(FlowServices& host, const QString& password)
{
    if (PasswordProblem(password.toStdString()).empty()) {
        return false;
    }
    host.report(flowtexts::PasswordControlLine);
    static_cast<void>(host.dialogs().showMessage(flowtexts::PasswordControl, MessageButtons::Ok,
                                                 MessageIcon::Information,
                                                 flowtexts::MessageTitle));
    return true;
}

// A passphrase for the new-password box; the empty text when none could be made.
QString GeneratedPassphraseText()
{
    const auto passphrase = GeneratePassphrase();
    return passphrase ? QString::fromLatin1(passphrase->c_str()) : QString();
}

// Tells the user when a sealed file's new password is easy to guess, and why.
bool RefusedAsGuessable(FlowServices& host, const QString& password)
{
    const std::string weakness = SealedPasswordWeakness(password.toStdString());
    if (weakness.empty()) {
        return false;
    }
    host.report(flowtexts::WeakPasswordLine);
    static_cast<void>(host.dialogs().showMessage(
        QStringLiteral("The password is ") + QString::fromStdString(weakness) +
            QStringLiteral(".\n") + flowtexts::WeakPasswordHelp,
        MessageButtons::Ok, MessageIcon::Information, flowtexts::MessageTitle));
    return true;
}

} // namespace

std::optional<GuardedPassword> AskPassword(FlowServices& host, const QString& title)
{
    const QString password = host.dialogs().inputBox(QString(), title);
    if (password.isEmpty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (RefusedForControlCharacters(host, password)) {
        return std::nullopt;
    }
    return Guarded(host, password);
}

std::optional<GuardedPassword> AskNewPassword(FlowServices& host, const QString& title,
                                              const QString& retypeTitle, NewPasswordRule rule)
{
    const bool sealed = rule == NewPasswordRule::Sealed;
    // A sealed file's box can also generate a passphrase, which it shows, so that one
    // needs no second typing.
    const NewPasswordAnswer answer =
        sealed ? host.dialogs().newPasswordBox(flowtexts::SealedPasswordLengthPrompt, title,
                                               GeneratedPassphraseText)
               : NewPasswordAnswer{host.dialogs().inputBox(flowtexts::PasswordLengthPrompt, title)};
    const QString& password = answer.text;
    if (password.isEmpty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (RefusedForControlCharacters(host, password)) {
        return std::nullopt;
    }
    if (!IsValidNewPasswordLength(password.toStdString(), rule)) {
        host.report(flowtexts::PasswordLengthLine1);
        host.report(sealed ? flowtexts::SealedPasswordLengthLine2 : flowtexts::PasswordLengthLine2);
        static_cast<void>(host.dialogs().showMessage(flowtexts::PasswordLengthInvalid,
                                                     MessageButtons::Ok, MessageIcon::Information,
                                                     flowtexts::MessageTitle));
        return std::nullopt;
    }
    if (sealed && RefusedAsGuessable(host, password)) {
        return std::nullopt;
    }
    if (answer.generated) {
        return Guarded(host, password);
    }
    const QString retyped = host.dialogs().inputBox(flowtexts::RetypePrompt, retypeTitle);
    if (retyped.isEmpty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (retyped != password) {
        host.report(flowtexts::PasswordsDifferLine);
        static_cast<void>(host.dialogs().showMessage(flowtexts::PasswordsDiffer, MessageButtons::Ok,
                                                     MessageIcon::Information,
                                                     flowtexts::MessageTitle));
        return std::nullopt;
    }
    return Guarded(host, password);
}

} // namespace zorvane
