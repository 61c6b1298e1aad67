// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace zorvane {

// Moves the top-level `window` so that it is centred over `owner` when the owner
// is shown, else on the owner's screen, and kept inside that screen.
void CentreOver(QWidget& window, const QWidget& owner);

} // namespace zorvane
