// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

// The 25 printable characters that open every header; fixed for all time, since
// it is the only thing that tells a target file (and a right password) apart.
inline constexpr std::string_view HideMarker = "Zrv-HiddenBlock/Marker-v1";
static_assert(HideMarker.size() == 25);

inline constexpr std::size_t HideHeaderSize = 90;
// Bytes that the secret's name and the digits of its size may take together.
inline constexpr std::size_t HideHeaderRoom = 50;
inline constexpr std::string_view EncryptTag = "be encryt";

using HideHeaderBytes = std::array<char, HideHeaderSize>;

// The fields a reader takes from a valid header.
struct HideHeader
{
    std::string secretName;       // bare file name, as stored
    std::uint64_t secretSize = 0; // bytes of the hidden secret
    // A sealed block: the name and size are those sealed inside it, and its password
    // may have up to 256 characters.
    bool sealed = false;
};

// Checks that a secret name can be stored and read back: not empty, "." or "..", no
// '/', '*', '\' or control character, and name plus size digits within the 50 bytes of
// room. Refused otherwise.
[[nodiscard]] Status CheckSecretName(std::string_view secretName, std::uint64_t secretSize);

// Plain header: marker*name*size*be encryt* + NUL padding to 88 bytes + CR LF.
// Fails (Refused) when CheckSecretName does.
[[nodiscard]] Result<HideHeaderBytes> BuildHideHeader(std::string_view secretName,
                                                      std::uint64_t secretSize);

// Reads a deciphered header. NotFound when the text before the first '*' (blanks
// trimmed) is not HideMarker; Damaged when the marker is there but the name or the
// size is malformed, or the size exceeds `maxSecretSize` (file length - 90).
[[nodiscard]] Result<HideHeader> ParseHideHeader(const HideHeaderBytes& plainHeader,
                                                 std::uint64_t maxSecretSize);

} // namespace zorvane
