// SPDX-License-Identifier: MIT
#include "PasswordQuestions.h"

#include "FlowServices.h"
#include "FlowTexts.h"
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
    const QString password = host.dialogs().inputBox(
        sealed ? flowtexts::SealedPasswordLengthPrompt : flowtexts::PasswordLengthPrompt, title);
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
