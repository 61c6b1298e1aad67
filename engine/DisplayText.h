// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// A stored name or a path as it may be shown on a terminal or in a window: control
// characters (C0, DEL, C1), bidirectional overrides, embeddings, isolates and marks,
// and the line and paragraph separators appear as "\u202e"; bytes that are not UTF-8
// as "\xff". A name could otherwise disguise itself ("photo\u202egpj.exe" shows as
// "photoexe.jpg") or move the cursor. Everything else passes unchanged; files are
// always written under the exact bytes, never under this text.
[[nodiscard]] std::string DisplayText(std::string_view bytes);

} // namespace zorvane
