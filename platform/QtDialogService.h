// SPDX-License-Identifier: MIT
#pragma once

#include "DialogService.h"

#include <memory>

class QWidget;

namespace zorvane {

class TransientClipboard;

// The dialogs as Qt shows them, modal to the main window.
class QtDialogService : public DialogService
{
public:
    explicit QtDialogService(QWidget* parentWindow = nullptr);
    ~QtDialogService() override;
    QtDialogService(const QtDialogService&) = delete;
    QtDialogService& operator=(const QtDialogService&) = delete;

    // The window the dialogs are modal to; the main window sets itself once built.
    void setParentWindow(QWidget* parentWindow) { m_parentWindow = parentWindow; }

    [[nodiscard]] MessageAnswer showMessage(const QString& text, MessageButtons buttons,
                                            MessageIcon icon, const QString& title) override;
    using DialogService::inputBox;
    [[nodiscard]] std::optional<GuardedPassword>
    inputBox(const QString& prompt, const QString& title, const QString& accessibleName) override;
    [[nodiscard]] std::optional<GuardedPassword>
    newPasswordBox(const QString& rule, const QString& title, const QString& accessibleName,
                   const PasswordContext& context) override;

    // The dialog's file name filters in Qt's "text (patterns)" form.
    [[nodiscard]] static QStringList qtNameFilters(const FileDialogRequest& request);

protected:
    [[nodiscard]] QString runFileDialog(const FileDialogRequest& request) override;

private:
    QWidget* m_parentWindow = nullptr;
    // A copied passphrase outlives its box: the clipboard is cleared later.
    std::unique_ptr<TransientClipboard> m_clipboard;
};

} // namespace zorvane
