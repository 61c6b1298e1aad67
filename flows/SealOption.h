// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/HideFormat.h"

namespace zorvane {

// The format of the next hide, from the window's seal option.
[[nodiscard]] constexpr HideFormat HideFormatFor(bool seal)
{
    return seal ? HideFormat::Sealed() : HideFormat::Ordinary();
}

} // namespace zorvane
