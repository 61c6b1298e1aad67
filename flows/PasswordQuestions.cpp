// SPDX-License-Identifier: MIT
#include "PasswordQuestions.h"

#include "FlowServices.h"
#include "FlowTexts.h"
#include "engine/GeneratedPassphrase.h"
#include "engine/PasswordRules.h"
#include "engine/PasswordScramble.h"
#include "platform/DialogService.h"

namespace zorvane {
namespace {

std::string KeyOf(const QString& password)
{
    return PasswordScramble(password.toStdString());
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

std::optional<std::string> AskPassword(FlowServices& host, const QString& title)
{
    const QString password = host.dialogs().inputBox(QString(), title);
    if (password.isEmpty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (RefusedForControlCharacters(host, password)) {
        return std::nullopt;
    }
    return KeyOf(password);
}

std::optional<std::string> AskNewPassword(FlowServices& host, const QString& title,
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
        return KeyOf(password);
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
    return KeyOf(password);
}

} // namespace zorvane
