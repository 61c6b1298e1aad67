// SPDX-License-Identifier: MIT
#include "PasswordInput.h"

#include "engine/PasswordRules.h"
#include "engine/PosixFile.h"
#include "engine/SealedBlock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::cli {
namespace {

void DropLineEnd(std::string& line)
{
    if (line.ends_with('\r')) {
        line.pop_back();
    }
}

// A password file holds one short line; anything larger is not one.
constexpr std::size_t MaxPasswordFileSize = 4096;

CliFailure PasswordFileFailure(const std::string& path, std::string_view reason,
                               ExitCode code = ExitCode::FileError)
{
    return {code, "Cannot read the password file \"" + path + "\": " + std::string(reason)};
}

// Any file but a folder is read, a pipe or a process substitution too; at most 4 KiB
// of it, so that /dev/zero is refused rather than read without end.
CliResult<std::string> FirstLineOfFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        const ExitCode code = error == EISDIR ? ExitCode::Usage : ExitCode::FileError;
        return std::unexpected(PasswordFileFailure(path, std::strerror(error), code));
    }
    const PosixFile file(descriptor, path); // closes it on every path
    struct stat info = {};
    if (::fstat(descriptor, &info) != 0) {
        return std::unexpected(PasswordFileFailure(path, std::strerror(errno)));
    }
    if (S_ISDIR(info.st_mode)) {
        return std::unexpected(PasswordFileFailure(path, "it is a folder", ExitCode::Usage));
    }
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > MaxPasswordFileSize) {
        return std::unexpected(PasswordFileFailure(path, "larger than 4 KiB", ExitCode::Usage));
    }
    std::string content(MaxPasswordFileSize + 1, '\0');
    std::size_t filled = 0;
    while (filled < content.size()) {
        const ssize_t got = ::read(descriptor, content.data() + filled, content.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::unexpected(PasswordFileFailure(path, std::strerror(errno)));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > MaxPasswordFileSize) {
        return std::unexpected(PasswordFileFailure(path, "larger than 4 KiB", ExitCode::Usage));
    }
    content.resize(filled);
    std::string line = content.substr(0, content.find('\n'));
    DropLineEnd(line);
    return line;
}

std::string DescriptorName(int descriptor)
{
    return descriptor == STDIN_FILENO ? "standard input"
                                      : "file descriptor " + std::to_string(descriptor);
}

// Unbuffered, one byte at a time: a later password may be on the next line. A line
// longer than a password file may be is refused, so that an endless stream without
// a line break cannot fill the memory.
CliResult<std::string> LineOfDescriptor(int descriptor)
{
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(descriptor, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            return std::unexpected(
                CliFailure{ExitCode::FileError, "Cannot read " + DescriptorName(descriptor) + ": " +
                                                    std::strerror(error)});
        }
        if (got == 0 || c == '\n') {
            break;
        }
        if (line.size() == MaxPasswordFileSize) {
            return std::unexpected(CliFailure{ExitCode::Usage, "Cannot read the password from " +
                                                                   DescriptorName(descriptor) +
                                                                   ": a line longer than 4 KiB"});
        }
        line += c;
    }
    DropLineEnd(line);
    return line;
}

const CliFailure NoPassword{ExitCode::Usage, "have not input password"};

} // namespace

CliResult<std::string> PasswordInput::readOnce(const std::optional<std::string>& file,
                                               std::string_view prompt)
{
    CliResult<std::string> password = file               ? FirstLineOfFile(*file)
                                      : m_lineDescriptor ? LineOfDescriptor(*m_lineDescriptor)
                                                         : m_terminal.read(prompt);
    if (password && password->empty()) {
        return std::unexpected(NoPassword);
    }
    if (password) {
        if (const auto problem = PasswordProblem(*password); !problem.empty()) {
            return std::unexpected(
                CliFailure{ExitCode::Usage, "Cannot use the password: " + std::string(problem)});
        }
    }
    return password;
}

CliResult<std::string> PasswordInput::readCurrent(const std::optional<std::string>& file,
                                                  std::string_view prompt)
{
    return readOnce(file, prompt);
}

CliResult<std::string> PasswordInput::readNew(const std::optional<std::string>& file,
                                              std::string_view prompt,
                                              std::string_view retypePrompt, NewPasswordRule rule)
{
    auto password = readOnce(file, prompt);
    if (!password) {
        return password;
    }
    if (!IsValidNewPasswordLength(*password, rule)) {
        return std::unexpected(CliFailure{
            ExitCode::Usage, "The length of the password is invalid: it must be "
                             "between 5 and " +
                                 std::to_string(MaxNewPasswordLength(rule)) + " characters"});
    }
    const bool typed = !file && !m_lineDescriptor;
    if (!typed) {
        return password;
    }
    auto retyped = m_terminal.read(retypePrompt);
    if (!retyped) {
        return retyped;
    }
    if (*retyped != *password) {
        return std::unexpected(CliFailure{ExitCode::Usage, "The two passwords do not match"});
    }
    return password;
}

} // namespace zorvane::cli
