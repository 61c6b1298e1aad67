// SPDX-License-Identifier: MIT
#include "PasswordQuestions.h"

#include "FlowServices.h"
#include "FlowTexts.h"
#include "engine/zorvane/PasswordRules.h"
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

// Tells the user when a sealed file's new password is easy to guess, and why: the
// engine's verdict, worded here.
bool RefusedAsGuessable(FlowServices& host, const SealedPasswordVerdict& verdict)
{
    if (verdict.usable()) {
        return false;
    }
    host.report(flowtexts::WeakPasswordLine);
    static_cast<void>(host.dialogs().showMessage(
        QStringLiteral("The password is ") + QString::fromStdString(verdict.reason) +
            QStringLiteral(".\n") + flowtexts::WeakPasswordHelp,
        MessageButtons::Ok, MessageIcon::Information, flowtexts::MessageTitle));
    return true;
}

// What screen readers call a password box's field: `what`, and the file when known.
QString FieldName(const QString& what, const QString& fileName)
{
    return fileName.isEmpty() ? QString() : what + QStringLiteral(" for ") + fileName;
}

void ReportLengthRefused(FlowServices& host, NewPasswordRule rule)
{
    host.report(flowtexts::PasswordLengthLine1);
    host.report(rule == NewPasswordRule::Sealed ? flowtexts::SealedPasswordLengthLine2
                                                : flowtexts::PasswordLengthLine2);
    static_cast<void>(host.dialogs().showMessage(flowtexts::PasswordLengthInvalid,
                                                 MessageButtons::Ok, MessageIcon::Information,
                                                 flowtexts::MessageTitle));
}

// A sealed file's new password, from its own box, which asks for it twice and lets
// only one through that meets the rule. The rule is checked again here all the same:
// whatever a box gives, the flow holds it to the rule.
std::optional<GuardedPassword> AskNewSealedPassword(FlowServices& host, const QString& title,
                                                    const QString& fileName,
                                                    const PasswordContext& context)
{
    auto password =
        host.dialogs().newPasswordBox(flowtexts::SealedPasswordLengthPrompt, title,
                                      FieldName(QStringLiteral("New password"), fileName), context);
    if (!password || password->empty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (RefusedForControlCharacters(host, *password)) {
        return std::nullopt;
    }
    const SealedPasswordVerdict verdict = AssessNewSealedPassword(password->text(), context);
    if (verdict.problem == SealedPasswordProblem::Length) {
        ReportLengthRefused(host, NewPasswordRule::Sealed);
        return std::nullopt;
    }
    if (RefusedAsGuessable(host, verdict)) {
        return std::nullopt;
    }
    return password;
}

} // namespace

std::optional<GuardedPassword> AskPassword(FlowServices& host, const QString& title,
                                           const QString& fileName)
{
    auto password =
        Guarded(host, host.dialogs().inputBox(QString(), title,
                                              FieldName(QStringLiteral("Password"), fileName)));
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
                                              const QString& fileName,
                                              const PasswordContext& context)
{
    if (rule == NewPasswordRule::Sealed) {
        return AskNewSealedPassword(host, title, fileName, context);
    }
    auto password =
        Guarded(host, host.dialogs().inputBox(flowtexts::PasswordLengthPrompt, title,
                                              FieldName(QStringLiteral("New password"), fileName)));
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
        ReportLengthRefused(host, rule);
        return std::nullopt;
    }
    const auto retyped = Guarded(
        host, host.dialogs().inputBox(flowtexts::RetypePrompt, retypeTitle,
                                      FieldName(QStringLiteral("New password again"), fileName)));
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
