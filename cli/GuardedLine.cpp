// SPDX-License-Identifier: MIT
#include "GuardedLine.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zorvane::cli {

std::expected<GuardedPassword, int> ReadGuardedLine(int fd)
{
    // One byte more than a line may have, to tell a full line from a longer one.
    auto buffer = GuardedPassword::Blank(MaxPasswordLineBytes + 1);
    if (!buffer) {
        return std::unexpected(ENOMEM);
    }
    std::size_t length = 0;
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::unexpected(errno);
        }
        if (got == 0 || c == '\n') {
            break;
        }
        if (length == MaxPasswordLineBytes + 1) {
            return std::unexpected(EOVERFLOW);
        }
        buffer->data()[length++] = c;
    }
    if (length > MaxPasswordLineBytes) {
        return std::unexpected(EOVERFLOW);
    }
    if (length > 0 && buffer->text()[length - 1] == '\r') {
        --length;
    }
    auto line = GuardedPassword::Copy(buffer->text().substr(0, length));
    if (!line) {
        return std::unexpected(ENOMEM);
    }
    return std::move(*line);
}

std::string LineReadProblem(int error)
{
    return error == EOVERFLOW ? std::string("longer than 4 KiB") : std::strerror(error);
}

} // namespace zorvane::cli
