// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace zorvane::test {

// Deterministic bytes of every value 0..255, different per seed: file contents that no
// text handling can pass through unchanged by accident.
[[nodiscard]] std::string PatternBytes(std::size_t length, unsigned seed);

} // namespace zorvane::test
