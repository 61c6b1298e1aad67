// SPDX-License-Identifier: MIT
#pragma once

#include "engine/zorvane/Error.h"
#include "engine/zorvane/PosixFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

// Opens a file the user chose (following symbolic links, as the user would expect);
// anything but a regular file is refused before it is opened, so that a pipe cannot
// block the operation.
[[nodiscard]] Result<PosixFile> OpenInputFile(const std::string& path);

// A secret to hide, opened as OpenInputFile does and measured once: the header
// announces exactly these bytes, and exactly these are read, even if the file grows.
struct SecretInput
{
    PosixFile file;
    std::uint64_t size = 0;
};
[[nodiscard]] Result<SecretInput> OpenSecretInput(const std::string& path);

} // namespace zorvane
