// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace zorvane {

// Passwords that our documents, manual pages, help, scripts and fuzzing seeds print or
// printed as examples: anyone can read them, so no sealed file may take one, nor a
// password built from their words. A test keeps this list in step with the documents.
inline constexpr std::array<std::string_view, 8> DocumentedPasswords = {
    "t7kx2-9qmfw-hr3ce-p4dnv",    // the generated passphrase shown as an example
    "marble kite 93 orbit fern",  // "several unrelated words"
    "violet otter shelves rain",  // the sample password file
    "brass lantern quietly hums", // the demo's second password
    "fuzzing password",           "another fuzzing password", "hunter22", "swordfish",
};

// Passwords that famous articles print as examples of a good one: every guesser's list
// holds them.
inline constexpr std::array<std::string_view, 2> FamousPasswords = {
    "correct horse battery staple",
    "Tr0ub4dor&3",
};

} // namespace zorvane
