// SPDX-License-Identifier: MIT
#include "engine/memory/SodiumLibrary.h"

#include <sodium.h>

namespace zorvane {

Status RequireSodium()
{
    if (sodium_init() < 0) {
        return std::unexpected(
            EngineError{ErrorKind::Refused, {}, "the cryptography library could not start"});
    }
    return {};
}

} // namespace zorvane
