// SPDX-License-Identifier: MIT
#include "TrackedDialogService.h"

namespace zorvane {

template<typename Show>
auto TrackedDialogService::whileOpen(Show show)
{
    struct Open
    {
        int& count;
        explicit Open(int& open)
            : count(++open)
        {}
        ~Open() { --count; }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
    } open(m_open);
    return show();
}

MessageAnswer TrackedDialogService::showMessage(const QString& text, MessageButtons buttons,
                                                MessageIcon icon, const QString& title)
{
    return whileOpen([&] { return m_shown.showMessage(text, buttons, icon, title); });
}

std::optional<GuardedPassword> TrackedDialogService::inputBox(const QString& prompt,
                                                              const QString& title,
                                                              const QString& accessibleName)
{
    return whileOpen([&] { return m_shown.inputBox(prompt, title, accessibleName); });
}

std::optional<GuardedPassword> TrackedDialogService::newPasswordBox(const QString& rule,
                                                                    const QString& title,
                                                                    const QString& accessibleName,
                                                                    const PasswordContext& context)
{
    return whileOpen([&] { return m_shown.newPasswordBox(rule, title, accessibleName, context); });
}

// The service shown to sets the current folder itself.
QString TrackedDialogService::runFileDialog(const FileDialogRequest& request)
{
    return whileOpen([&] { return m_shown.showFileDialog(request); });
}

} // namespace zorvane
