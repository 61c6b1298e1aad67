// SPDX-License-Identifier: MIT
#pragma once

#include "DialogService.h"

class QWidget;

namespace zorvane {

// The dialogs as Qt shows them, modal to the main window.
class QtDialogService : public DialogService
{
public:
    explicit QtDialogService(QWidget* parentWindow = nullptr)
        : parentWindow_(parentWindow)
    {}

    // The window the dialogs are modal to; the main window sets itself once built.
    void setParentWindow(QWidget* parentWindow) { parentWindow_ = parentWindow; }

    [[nodiscard]] MessageAnswer showMessage(const QString& text, MessageButtons buttons,
                                            MessageIcon icon, const QString& title) override;
    [[nodiscard]] std::optional<GuardedPassword> inputBox(const QString& prompt,
                                                          const QString& title) override;
    [[nodiscard]] NewPasswordAnswer
    newPasswordBox(const QString& prompt, const QString& title,
                   const std::function<QString()>& generate) override;

    // The dialog's file name filters in Qt's "text (patterns)" form.
    [[nodiscard]] static QStringList qtNameFilters(const FileDialogRequest& request);

protected:
    [[nodiscard]] QString runFileDialog(const FileDialogRequest& request) override;

private:
    QWidget* parentWindow_ = nullptr;
};

} // namespace zorvane
