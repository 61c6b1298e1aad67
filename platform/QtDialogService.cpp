// SPDX-License-Identifier: MIT
#include "QtDialogService.h"

#include "NewPasswordDialog.h"
#include "PasswordField.h"
#include "PasswordInputDialog.h"
#include "TransientClipboard.h"
#include "engine/zorvane/GeneratedPassphrase.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>

namespace zorvane {
namespace {

QMessageBox::Icon QtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// "*.*" meant every file where the filters come from; on Linux a name need not
// have a dot, so it becomes "*". "*.jpg" also shows ".jpeg" files, the same kind.
QString QtPatterns(const QString& pattern)
{
    QStringList patterns;
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        patterns.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        if (trimmed.compare(QLatin1String("*.jpg"), Qt::CaseInsensitive) == 0) {
            patterns.append(QStringLiteral("*.jpeg"));
        }
    }
    return patterns.join(QLatin1Char(' '));
}

// Wide enough that the window manager shows the whole title beside its buttons;
// the title bar's font is the window manager's, so a bold application font stands
// in for it.
int TitleFittingWidth(const QWidget& dialog, const QString& title)
{
    constexpr int TitleBarButtonsWidth = 160;
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(title) + TitleBarButtonsWidth;
}

} // namespace

QtDialogService::QtDialogService(QWidget* parentWindow)
    : m_parentWindow(parentWindow)
    , m_clipboard(std::make_unique<TransientClipboard>())
{}

QtDialogService::~QtDialogService() = default;

QStringList QtDialogService::qtNameFilters(const FileDialogRequest& request)
{
    QStringList filters;
    for (const FileFilter& pair : request.filters) {
        // Qt takes the patterns from the last parentheses; the dialog hides that
        // part, so the user sees the caller's text exactly as given.
        filters.append(pair.text + QStringLiteral(" (") + QtPatterns(pair.pattern) +
                       QLatin1Char(')'));
    }
    return filters;
}

QString QtDialogService::runFileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(m_parentWindow, request.title, request.initialFolder);
    // Qt's own dialog behaves the same on every desktop; a typed name that does
    // not exist is returned in open mode too, as the callers expect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(request.kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                              : QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QStringList filters = qtNameFilters(request);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

MessageAnswer QtDialogService::showMessage(const QString& text, MessageButtons buttons,
                                           MessageIcon icon, const QString& title)
{
    QMessageBox box(QtIcon(icon), title, text,
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                     : QMessageBox::Ok,
                    m_parentWindow);
    // File names may hold "<" or "&"; they are shown as typed.
    box.setTextFormat(Qt::PlainText);
    const int pressed = box.exec();
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<GuardedPassword> QtDialogService::inputBox(const QString& prompt,
                                                         const QString& title,
                                                         const QString& accessibleName)
{
    PasswordInputDialog dialog(prompt, title, m_parentWindow);
    PasswordField& field = dialog.field();
    // The dialog's layout sets its size from the controls, so the field carries
    // the width.
    const int margins = dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                        dialog.style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    field.setMinimumWidth(TitleFittingWidth(dialog, title) - margins);
    // A password being set always comes with its rule as the prompt; one asked
    // for an existing file comes with none.
    const QString defaultName =
        prompt.isEmpty() ? QStringLiteral("Password") : QStringLiteral("New password");
    field.setAccessibleName(accessibleName.isEmpty() ? defaultName : accessibleName);
    field.setAccessibleDescription(prompt.isEmpty() ? title : prompt);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Taken either way: a cancelled password is still a password.
    auto password = field.takePassword();
    if (!accepted && password) {
        return GuardedPassword::Copy({});
    }
    return password;
}

std::optional<GuardedPassword> QtDialogService::newPasswordBox(const QString& rule,
                                                               const QString& title,
                                                               const QString& accessibleName,
                                                               const PasswordContext& context)
{
    NewPasswordDialog dialog(rule, title, accessibleName, *m_clipboard, GeneratePassphrase,
                             m_parentWindow);
    dialog.setPasswordContext(context);
    dialog.setMinimumContentWidth(TitleFittingWidth(dialog, title));
    dialog.exec();
    return dialog.takePassword();
}

} // namespace zorvane
