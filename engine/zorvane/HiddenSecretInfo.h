// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/SealingLimits.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvane {

// What an opened carrier tells about the secret hidden in it, whatever its format.
struct HiddenSecretInfo
{
    std::string secretName;       // bare file name, as stored
    std::uint64_t secretSize = 0; // bytes of the hidden secret
    // A sealed block: the name and size are those sealed inside it, and its password
    // may have up to 256 characters.
    bool sealed = false;
    // Argon2id limits of a sealed block; none for the ordinary format.
    std::optional<SealingLimits> sealingLimits;
};

} // namespace zorvane
