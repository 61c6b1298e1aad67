// SPDX-License-Identifier: MIT
#include "PasswordQuestions.h"

#include "FlowServices.h"
#include "FlowTexts.h"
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

// Tells the user when `password` (UTF-8) holds a character that cannot be used.
bool RefusedForControlCharacters(FlowServices& host, std::string_view password)
{
    if (PasswordProblem(password).empty()) {
        return false;
    }
    host.report(flowtexts::PasswordControlLine);
    static_cast<void>(host.dialogs().showMessage(flowtexts::PasswordControl, MessageButtons::Ok,
                                                 MessageIcon::Information,
                                                 flowtexts::MessageTitle));
    return true;
}

// Tells the user when a sealed file's new password (UTF-8) is easy to guess, and why.
bool RefusedAsGuessable(FlowServices& host, std::string_view password)
{
    const std::string weakness = SealedPasswordWeakness(password);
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
                                                    const QString& fileName)
{
    auto password =
        host.dialogs().newPasswordBox(flowtexts::SealedPasswordLengthPrompt, title,
                                      FieldName(QStringLiteral("New password"), fileName));
    if (!password || password->empty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (RefusedForControlCharacters(host, password->text())) {
        return std::nullopt;
    }
    if (!IsValidNewPasswordLength(password->text(), NewPasswordRule::Sealed)) {
        ReportLengthRefused(host, NewPasswordRule::Sealed);
        return std::nullopt;
    }
    if (RefusedAsGuessable(host, password->text())) {
        return std::nullopt;
    }
    return password;
}

} // namespace

std::optional<GuardedPassword> AskPassword(FlowServices& host, const QString& title,
                                           const QString& fileName)
{
    const QString password =
        host.dialogs().inputBox(QString(), title, FieldName(QStringLiteral("Password"), fileName));
    if (password.isEmpty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (RefusedForControlCharacters(host, password.toStdString())) {
        return std::nullopt;
    }
    return Guarded(host, password);
}

std::optional<GuardedPassword> AskNewPassword(FlowServices& host, const QString& title,
                                              const QString& retypeTitle, NewPasswordRule rule,
                                              const QString& fileName)
{
    if (rule == NewPasswordRule::Sealed) {
        return AskNewSealedPassword(host, title, fileName);
    }
    const QString password =
        host.dialogs().inputBox(flowtexts::PasswordLengthPrompt, title,
                                FieldName(QStringLiteral("New password"), fileName));
    if (password.isEmpty()) {
        host.report(flowtexts::HaveNotInputPassword);
        return std::nullopt;
    }
    if (RefusedForControlCharacters(host, password.toStdString())) {
        return std::nullopt;
    }
    if (!IsValidNewPasswordLength(password.toStdString(), rule)) {
        ReportLengthRefused(host, rule);
        return std::nullopt;
    }
    const QString retyped =
        host.dialogs().inputBox(flowtexts::RetypePrompt, retypeTitle,
                                FieldName(QStringLiteral("New password again"), fileName));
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
