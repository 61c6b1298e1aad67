// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// A stored name or a path as it may be shown on a terminal or in a window: control
// characters (C0, DEL, C1), the line and paragraph separators and every default-ignorable
// code point (bidirectional overrides, embeddings, isolates and marks, zero width
// spaces and joiners, the soft hyphen, variation selectors, tags, ...) appear as
// "\u202e" ("\U000e0041" beyond U+FFFF); bytes that are not UTF-8 as "\xff". A name
// could otherwise disguise itself ("photo\u202egpj.exe" shows as "photoexe.jpg"; "a\u200bb"
// looks like "ab"), move the cursor or write terminal escapes. Everything else passes
// unchanged; files are always written under the exact bytes, never under this text.
[[nodiscard]] std::string DisplayText(std::string_view bytes);

} // namespace zorvane
