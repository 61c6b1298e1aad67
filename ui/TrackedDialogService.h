// SPDX-License-Identifier: MIT
#pragma once

#include "platform/DialogService.h"

namespace zorvane {

// The window's dialog service: it passes every dialog on and knows whether one is
// open, for while one is, a flow of the window waits for the user's answer.
class TrackedDialogService : public DialogService
{
public:
    explicit TrackedDialogService(DialogService& shown)
        : m_shown(shown)
    {}

    [[nodiscard]] bool isShowing() const { return m_open > 0; }

    [[nodiscard]] MessageAnswer showMessage(const QString& text, MessageButtons buttons,
                                            MessageIcon icon, const QString& title) override;
    using DialogService::inputBox;
    [[nodiscard]] std::optional<GuardedPassword>
    inputBox(const QString& prompt, const QString& title, const QString& accessibleName) override;
    [[nodiscard]] std::optional<GuardedPassword>
    newPasswordBox(const QString& rule, const QString& title, const QString& accessibleName,
                   const PasswordContext& context) override;

protected:
    [[nodiscard]] QString runFileDialog(const FileDialogRequest& request) override;

private:
    template<typename Show>
    auto whileOpen(Show show);

    DialogService& m_shown;
    int m_open = 0;
};

} // namespace zorvane
