// SPDX-License-Identifier: MIT
#include "TransientClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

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
    timer_.setSingleShot(true);
    timer_.setInterval(keepFor);
    connect(&timer_, &QTimer::timeout, this, &TransientClipboard::clearIfStillOurs);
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
    placed_ = std::move(kept);
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.text().data(), static_cast<qsizetype>(text.size())));
    timer_.start();
    return true;
}

void TransientClipboard::clearIfStillOurs()
{
    timer_.stop();
    if (!placed_) {
        return;
    }
    if (QGuiApplication::instance() != nullptr && ClipboardHolds(*placed_)) {
        QGuiApplication::clipboard()->clear();
    }
    placed_.reset();
}

} // namespace zorvane
