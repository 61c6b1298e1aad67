// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/GuardedPassword.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

namespace zorvane {

// Puts a passphrase on the clipboard for a short while: once `keepFor` has passed, or
// this object goes, the clipboard is cleared again, unless something else was copied
// since. The content is marked as a password, so that clipboard histories skip it. What was put
// there is kept in guarded memory only, to tell the two apart.
class TransientClipboard : public QObject
{
public:
    // The MIME type that marks clipboard content as a password.
    static constexpr const char* PasswordManagerHint = "x-kde-passwordManagerHint";
    static constexpr std::chrono::milliseconds DefaultKeepFor = std::chrono::seconds(30);

    explicit TransientClipboard(std::chrono::milliseconds keepFor = DefaultKeepFor,
                                QObject* parent = nullptr);
    ~TransientClipboard() override;
    TransientClipboard(const TransientClipboard&) = delete;
    TransientClipboard& operator=(const TransientClipboard&) = delete;

    // Copies `text` to the clipboard and starts the wait anew. False when guarded memory
    // for the copy kept here could not be had; the clipboard is left alone then.
    bool put(const GuardedPassword& text);

    // Clears the clipboard now if it still holds what put() placed there.
    void clearIfStillOurs();

    [[nodiscard]] bool isWaiting() const { return m_placed.has_value(); }

private:
    QTimer m_timer;
    std::optional<GuardedPassword> m_placed;
};

} // namespace zorvane
