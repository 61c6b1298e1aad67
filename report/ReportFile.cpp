// SPDX-License-Identifier: MIT
#include "ReportFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zorvane {
namespace {

std::string ReasonOf(int error)
{
    return std::strerror(error);
}

} // namespace

std::expected<void, std::string> ReportFile::appendLine(std::string_view line) const
{
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return std::unexpected(ReasonOf(errno));
    }
    // One write per line keeps a line whole even if another copy appends too.
    std::string text(line);
    text += "\r\n";
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return std::unexpected(ReasonOf(error));
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0) {
        return std::unexpected(ReasonOf(errno));
    }
    return {};
}

std::expected<void, std::string> ReportFile::erase(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return std::unexpected(ReasonOf(errno));
    }
    return {};
}

} // namespace zorvane
