// SPDX-License-Identifier: MIT
#include "PasswordQuestions.h"

#include "FlowServices.h"
#include "FlowTexts.h"
#include "engine/GeneratedPassphrase.h"
#include "engine/PasswordRules.h"
#include "platform/DialogService.h"

namespace zorvane {
namespace {

// The password a box gave, or nothing (after a report line) when guarded memory could
// not be had.
std::optional<GuardedPassword> Guarded(FlowServices& host, std::optional<GuardedPassword> answer)
{
    if (!answer) {
        host.report(QStringLiteral("--no protected memory for the password"));
    }
    return answer;
}

// Tells the user when `password` holds a character that cannot be used.
bool RefusedForControlCharacters(FlowServices& host, const GuardedPassword& password)
{
    if (PasswordProblem(password.text()).empty()) {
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
bool RefusedAsGuessable(FlowServices& host, const GuardedPassword& password,
                        const PasswordContext& context)
{
    const std::string weakness = SealedPasswordWeakness(password.text(), context);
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
    auto password = Guarded(host, host.dialogs().inputBox(QString(), title));
    if (!password) {
        return std::nullopt;
    }
    if (password->empty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (RefusedForControlCharacters(host, *password)) {
        return std::nullopt;
    }
    return password;
}

std::optional<GuardedPassword> AskNewPassword(FlowServices& host, const QString& title,
                                              const QString& retypeTitle, NewPasswordRule rule,
                                              const PasswordContext& context)
{
    const bool sealed = rule == NewPasswordRule::Sealed;
    // A sealed file's box can also generate a passphrase, which it shows, so that one
    // needs no second typing.
    NewPasswordAnswer answer =
        sealed ? host.dialogs().newPasswordBox(flowtexts::SealedPasswordLengthPrompt, title,
                                               GeneratedPassphraseText)
               : NewPasswordAnswer{host.dialogs().inputBox(flowtexts::PasswordLengthPrompt, title)};
    auto password = Guarded(host, std::move(answer.password));
    if (!password) {
        return std::nullopt;
    }
    if (password->empty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (RefusedForControlCharacters(host, *password)) {
        return std::nullopt;
    }
    if (!IsValidNewPasswordLength(password->text(), rule)) {
        host.report(flowtexts::PasswordLengthLine1);
        host.report(sealed ? flowtexts::SealedPasswordLengthLine2 : flowtexts::PasswordLengthLine2);
        static_cast<void>(host.dialogs().showMessage(flowtexts::PasswordLengthInvalid,
                                                     MessageButtons::Ok, MessageIcon::Information,
                                                     flowtexts::MessageTitle));
        return std::nullopt;
    }
    if (sealed && RefusedAsGuessable(host, *password, context)) {
        return std::nullopt;
    }
    if (answer.generated) {
        return password;
    }
    const auto retyped =
        Guarded(host, host.dialogs().inputBox(flowtexts::RetypePrompt, retypeTitle));
    if (!retyped) {
        return std::nullopt;
    }
    if (retyped->empty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (!(*retyped == *password)) {
        host.report(flowtexts::PasswordsDifferLine);
        static_cast<void>(host.dialogs().showMessage(flowtexts::PasswordsDiffer, MessageButtons::Ok,
                                                     MessageIcon::Information,
                                                     flowtexts::MessageTitle));
        return std::nullopt;
    }
    return password;
}

} // namespace zorvane
