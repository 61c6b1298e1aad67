// SPDX-License-Identifier: MIT
#pragma once

#include "EngineResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zorvane {

// Running XOR of the password's bytes: s[0] = p[0], s[i] = s[i-1] ^ p[i].
// The result has as many bytes as the password; NUL bytes are ordinary bytes.
[[nodiscard]] std::string PasswordScramble(std::string_view password);

// XORs `data` in place with the repeating key, where data[0] is byte `offset`
// of the whole piece: data[i] ^= key[(offset + i) % key.size()].
void XorWithKey(std::span<char> data, std::string_view key, std::uint64_t offset);

// Enciphers or deciphers the whole input file into a new output file:
// out[i] = in[i] ^ key[i % key.size()]. Its own inverse. The output (a fresh work
// file, or a path where no file is) is written from its first byte; on failure nothing
// is left at it. An empty key is refused: it would leave the data as it is.
[[nodiscard]] Status PayloadCipher(const std::string& inputPath, std::string_view key,
                                   const std::string& outputPath, const EngineContext& context);

// Characters (not bytes) of a UTF-8 password, as the user counts them.
[[nodiscard]] std::size_t PasswordLength(std::string_view utf8Password);

// Why `password` cannot be used, or an empty view when it can: a NUL or other control
// character could not be typed again and may come from a broken input file.
[[nodiscard]] std::string_view PasswordProblem(std::string_view password);

// A password that is being set must have 5 to 12 characters.
[[nodiscard]] bool IsValidNewPasswordLength(std::string_view utf8Password);

} // namespace zorvane
