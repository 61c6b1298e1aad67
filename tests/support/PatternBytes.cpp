// SPDX-License-Identifier: MIT
#include "PatternBytes.h"

namespace zorvane::test {

std::string PatternBytes(std::size_t length, unsigned seed)
{
    std::string bytes(length, '\0');
    unsigned state = seed * 2654435761U + 1U;
    for (char& byte : bytes) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

} // namespace zorvane::test
