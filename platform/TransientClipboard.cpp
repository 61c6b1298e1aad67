// SPDX-License-Identifier: MIT
#include "TransientClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

namespace zorvane {
namespace {

// Whether the clipboard's text is `placed`; the UTF-8 copy made to compare is wiped.
bool ClipboardHolds(const GuardedPassword& placed)
{
    QByteArray utf8 = QGuiApplication::clipboard()->text().toUtf8();
    const bool same =
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())) == placed.text();
    utf8.fill('\0');
    return same;
}

} // namespace

TransientClipboard::TransientClipboard(std::chrono::milliseconds keepFor, QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(keepFor);
    connect(&m_timer, &QTimer::timeout, this, &TransientClipboard::clearIfStillOurs);
}

TransientClipboard::~TransientClipboard()
{
    clearIfStillOurs();
}

bool TransientClipboard::put(const GuardedPassword& text)
{
    auto kept = GuardedPassword::Copy(text.text());
    if (!kept) {
        return false;
    }
    m_placed = std::move(kept);
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromUtf8(text.text().data(), static_cast<qsizetype>(text.size())));
    // Tells clipboard managers and histories to keep no copy.
    data->setData(QString::fromLatin1(PasswordManagerHint), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data.release());
    m_timer.start();
    return true;
}

void TransientClipboard::clearIfStillOurs()
{
    m_timer.stop();
    if (!m_placed) {
        return;
    }
    if (QGuiApplication::instance() != nullptr && ClipboardHolds(*m_placed)) {
        QGuiApplication::clipboard()->clear();
    }
    m_placed.reset();
}

} // namespace zorvane
