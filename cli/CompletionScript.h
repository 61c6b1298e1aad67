// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace zorvane::cli {

// The bash completion script: `scriptTemplate` with its @WORDS@ filled in from the
// table of commands and options.
[[nodiscard]] std::string CompletionScript(std::string_view scriptTemplate);

} // namespace zorvane::cli
