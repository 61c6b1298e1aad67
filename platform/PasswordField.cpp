// SPDX-License-Identifier: MIT
#include "PasswordField.h"

#include <QLineEdit>
#include <string_view>

namespace zorvane {

std::optional<GuardedPassword> TakePassword(QLineEdit& field)
{
    QString text = field.text(); // shares the field's buffer
    // setText rather than clear(), which would keep the typed characters for undo.
    field.setText(QString());
    auto password = GuardedPassword::FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()),
                            static_cast<std::size_t>(text.size())));
    // With the field's reference gone this is the buffer the field typed into, written
    // over in place; one still shared (or a constant) is not ours to write.
    if (!text.isEmpty() && text.isDetached()) {
        WipeBytes(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    }
    return password;
}

} // namespace zorvane
