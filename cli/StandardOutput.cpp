// SPDX-License-Identifier: MIT
#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zorvane::cli {

CliFailure StandardOutputFailure(int error)
{
    return {ExitCode::FileError,
            std::string("Cannot write to standard output: ") + std::strerror(error)};
}

CliResult<void> WriteStandardOutput(std::string_view text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout) != 0) {
        const int error = errno != 0 ? errno : EIO;
        std::clearerr(stdout);
        return std::unexpected(StandardOutputFailure(error));
    }
    return {};
}

} // namespace zorvane::cli
