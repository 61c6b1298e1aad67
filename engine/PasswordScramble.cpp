// SPDX-License-Identifier: MIT
#include "PasswordScramble.h"

namespace zorvane {

std::string PasswordScramble(std::string_view password)
{
    std::string scrambled(password);
    for (std::size_t i = 1; i < scrambled.size(); ++i) {
        // Each byte is XORed with the already scrambled byte before it, so byte i holds the XOR of
        // password bytes 0..i. For example, "ab" becomes 'a', 'a'^'b'.
        scrambled[i] = static_cast<char>(scrambled[i - 1] ^ scrambled[i]);
    }
    return scrambled;
}

std::string PasswordFromScramble(std::string_view scrambled)
{
    std::string password(scrambled);
    for (std::size_t i = password.size(); i-- > 1;) {
        // The loop reads only from the unchanged `scrambled`, so p[i] = s[i] ^ s[i-1] undoes the
        // running XOR. Byte 0 is kept as it is.
        password[i] = static_cast<char>(scrambled[i] ^ scrambled[i - 1]);
    }
    return password;
}

} // namespace zorvane
