#pragma once

#include "EngineResult.h"
#include "FileSplicing.h"
#include "PosixFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

// Refuses an empty key, which would leave the data as it is.
[[nodiscard]] Status RequireKey(std::string_view key, const std::string& path);

// Opens a file the user chose (following symbolic links, as the user would expect);
// anything but a regular file is refused before it is opened, so that a pipe cannot
// block the operation.
[[nodiscard]] Result<PosixFile> OpenInputFile(const std::string& path);

// Opens a carrier that holds a hidden block of `secretSize` bytes and checks that the
// file is long enough for it; the file may have changed since its header was read.
[[nodiscard]] Result<PosixFile> OpenHiddenCarrier(const std::string& path,
                                                  std::uint64_t secretSize);

// Work files are always opened without following symbolic links.
[[nodiscard]] Result<PosixFile> OpenToRead(const WorkFile& workFile);
[[nodiscard]] Result<PosixFile> OpenToWrite(const WorkFile& workFile);

} // namespace zorvane
