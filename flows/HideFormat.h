// SPDX-License-Identifier: MIT
#pragma once

namespace zorvane {

// How the hidden secret is written: in the ordinary format, or sealed with strong
// encryption.
enum class HideFormat
{
    Ordinary,
    Sealed,
};

// The format of the next hide, from the window's seal option.
[[nodiscard]] constexpr HideFormat HideFormatFor(bool seal)
{
    return seal ? HideFormat::Sealed : HideFormat::Ordinary;
}

} // namespace zorvane
