// SPDX-License-Identifier: MIT
#include "tests/support/GuardedText.h"

#include <stdexcept>
#include <utility>

namespace zorvane::test {

GuardedPassword Guarded(std::string_view text)
{
    auto password = GuardedPassword::Copy(text);
    if (!password) {
        throw std::runtime_error("no guarded memory for a test password");
    }
    return std::move(*password);
}

} // namespace zorvane::test
