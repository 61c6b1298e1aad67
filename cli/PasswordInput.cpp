#include "PasswordInput.h"

#include "engine/PayloadCipher.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace zorvane::cli {
namespace {

void DropLineEnd(std::string& line)
{
    if (line.ends_with('\r')) {
        line.pop_back();
    }
}

CliResult<std::string> FirstLineOfFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int error = errno;
        return std::unexpected(
            CliFailure{ExitCode::FileError,
                       "Cannot read the password file \"" + path + "\": " + std::strerror(error)});
    }
    std::string line;
    std::getline(file, line);
    if (file.bad()) {
        return std::unexpected(
            CliFailure{ExitCode::FileError, "Cannot read the password file \"" + path + "\""});
    }
    DropLineEnd(line);
    return line;
}

// Unbuffered, one byte at a time: a later password may be on the next line.
CliResult<std::string> LineOfStdin()
{
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            return std::unexpected(
                CliFailure{ExitCode::FileError,
                           std::string("Cannot read standard input: ") + std::strerror(error)});
        }
        if (got == 0 || c == '\n') {
            break;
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
    CliResult<std::string> password = file          ? FirstLineOfFile(*file)
                                      : m_fromStdin ? LineOfStdin()
                                                    : m_terminal.read(prompt);
    if (password && password->empty()) {
        return std::unexpected(NoPassword);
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
                                              std::string_view retypePrompt)
{
    auto password = readOnce(file, prompt);
    if (!password) {
        return password;
    }
    if (!IsValidNewPasswordLength(*password)) {
        return std::unexpected(CliFailure{
            ExitCode::Usage,
            "The length of the password is invalid: it must be between 5 and 12 characters"});
    }
    const bool typed = !file && !m_fromStdin;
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
