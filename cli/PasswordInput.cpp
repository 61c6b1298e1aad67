// SPDX-License-Identifier: MIT
#include "PasswordInput.h"

#include "GuardedLine.h"
#include "engine/zorvane/DisplayText.h"
#include "engine/zorvane/GeneratedPassphrase.h"
#include "engine/zorvane/PasswordRules.h"
#include "engine/zorvane/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::cli {
namespace {

CliFailure PasswordFileFailure(const std::string& path, std::string_view reason,
                               ExitCode code = ExitCode::FileError)
{
    return {code,
            "Cannot read the password file \"" + DisplayText(path) + "\": " + std::string(reason)};
}

// A descriptor that is a terminal (standard input at a terminal, /dev/tty) is read as
// the prompt reads, with echo off, so that the typed password is never shown.
std::expected<GuardedPassword, int> LineOf(int descriptor, TerminalPasswordReader& terminal,
                                           std::string_view prompt)
{
    return ::isatty(descriptor) ? terminal.readFromTerminal(descriptor, prompt)
                                : ReadGuardedLine(descriptor);
}

// Any file but a folder is read, a pipe or a process substitution too; only its first
// line, of at most 4 KiB, so that /dev/zero is refused rather than read without end.
CliResult<GuardedPassword>
FirstLineOfFile(const std::string& path, TerminalPasswordReader& terminal, std::string_view prompt)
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
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > MaxPasswordLineBytes) {
        return std::unexpected(PasswordFileFailure(path, "larger than 4 KiB", ExitCode::Usage));
    }
    auto line = LineOf(descriptor, terminal, prompt);
    if (!line && line.error() == EOVERFLOW) {
        return std::unexpected(PasswordFileFailure(path, "larger than 4 KiB", ExitCode::Usage));
    }
    if (!line) {
        return std::unexpected(PasswordFileFailure(path, LineReadProblem(line.error())));
    }
    return std::move(*line);
}

std::string DescriptorName(int descriptor)
{
    return descriptor == STDIN_FILENO ? "standard input"
                                      : "file descriptor " + std::to_string(descriptor);
}

// Unbuffered, one byte at a time: a later password may be on the next line. A line
// longer than a password file may be is refused, so that an endless stream without
// a line break cannot fill the memory.
CliResult<GuardedPassword> LineOfDescriptor(int descriptor, TerminalPasswordReader& terminal,
                                            std::string_view prompt)
{
    auto line = LineOf(descriptor, terminal, prompt);
    if (!line && line.error() == EOVERFLOW) {
        return std::unexpected(CliFailure{ExitCode::Usage, "Cannot read the password from " +
                                                               DescriptorName(descriptor) +
                                                               ": a line longer than 4 KiB"});
    }
    if (!line) {
        return std::unexpected(
            CliFailure{ExitCode::FileError, "Cannot read " + DescriptorName(descriptor) + ": " +
                                                LineReadProblem(line.error())});
    }
    return std::move(*line);
}

const CliFailure NoPassword{ExitCode::Usage, "have not input password"};

// Refuses an empty password and one that could not be typed again.
CliResult<GuardedPassword> Usable(CliResult<GuardedPassword> password)
{
    if (password && password->empty()) {
        return std::unexpected(NoPassword);
    }
    if (password) {
        if (const auto problem = PasswordProblem(password->text()); !problem.empty()) {
            return std::unexpected(
                CliFailure{ExitCode::Usage, "Cannot use the password: " + std::string(problem)});
        }
    }
    return password;
}

CliFailure InvalidLength(NewPasswordRule rule)
{
    const std::size_t shortest =
        rule == NewPasswordRule::Sealed ? MinSealedPasswordLength : MinOrdinaryPasswordLength;
    return {ExitCode::Usage, "The length of the password is invalid: it must be between " +
                                 std::to_string(shortest) + " and " +
                                 std::to_string(MaxNewPasswordLength(rule)) + " characters"};
}

} // namespace

CliResult<GuardedPassword> PasswordInput::readRaw(const std::optional<std::string>& file,
                                                  std::string_view prompt)
{
    return file               ? FirstLineOfFile(*file, m_terminal, prompt)
           : m_lineDescriptor ? LineOfDescriptor(*m_lineDescriptor, m_terminal, prompt)
                              : m_terminal.read(prompt);
}

CliResult<GuardedPassword> PasswordInput::readOnce(const std::optional<std::string>& file,
                                                   std::string_view prompt)
{
    return Usable(readRaw(file, prompt));
}

CliResult<GuardedPassword> PasswordInput::readCurrent(const std::optional<std::string>& file,
                                                      std::string_view prompt)
{
    return readOnce(file, prompt);
}

CliResult<std::optional<GuardedPassword>> PasswordInput::offerGeneratedPassphrase()
{
    auto passphrase = GeneratePassphrase();
    if (!passphrase) {
        return std::unexpected(
            CliFailure{ExitCode::FileError, "Cannot generate a passphrase: no secure memory"});
    }
    m_terminal.show("A generated passphrase of " + std::to_string(PassphraseBits) +
                    " bits, shown only this once:\n\n    ");
    m_terminal.show(passphrase->text());
    m_terminal.show("\n\n");
    auto answer = m_terminal.readAnswer(
        "Write it down, then type y to use it (anything else: type your own): ");
    if (!answer) {
        return std::unexpected(answer.error());
    }
    if (answer->text() != "y" && answer->text() != "Y") {
        return std::optional<GuardedPassword>();
    }
    return std::optional<GuardedPassword>(std::move(*passphrase));
}

CliResult<GuardedPassword> PasswordInput::readNew(const std::optional<std::string>& file,
                                                  std::string_view prompt,
                                                  std::string_view retypePrompt,
                                                  NewPasswordRule rule,
                                                  const PasswordContext& context)
{
    const bool typed = !file && !m_lineDescriptor;
    const bool sealed = rule == NewPasswordRule::Sealed;
    auto raw = readRaw(file, prompt);
    if (typed && sealed && raw && raw->empty()) {
        auto generated = offerGeneratedPassphrase();
        if (!generated) {
            return std::unexpected(generated.error());
        }
        if (*generated) {
            return std::move(**generated);
        }
        raw = m_terminal.read(prompt); // declined: the user types one after all
    }
    auto password = Usable(std::move(raw));
    if (!password) {
        return password;
    }
    if (!IsValidNewPasswordLength(password->text(), rule)) {
        return std::unexpected(InvalidLength(rule));
    }
    if (sealed) {
        if (const SealedPasswordVerdict verdict =
                AssessNewSealedPassword(password->text(), context);
            !verdict.usable()) {
            return std::unexpected(CliFailure{
                ExitCode::Usage, "The password is " + verdict.reason + ". " +
                                     std::string(SealedPasswordHelp) +
                                     ": leave the password empty at the terminal to get one"});
        }
    }
    // Typed unseen at a terminal, whichever option named it, a typo would lock the
    // secret away: such a password is asked again.
    if (!typed && !isTerminal(file)) {
        return password;
    }
    auto retyped = typed ? m_terminal.read(retypePrompt) : readRaw(file, retypePrompt);
    if (!retyped) {
        return retyped;
    }
    if (!(*retyped == *password)) {
        return std::unexpected(CliFailure{ExitCode::Usage, "The two passwords do not match"});
    }
    return password;
}

bool PasswordInput::isTerminal(const std::optional<std::string>& file) const
{
    if (!file) {
        return m_lineDescriptor && ::isatty(*m_lineDescriptor);
    }
    const int descriptor = ::open(file->c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return false;
    }
    const PosixFile opened(descriptor, *file);
    return ::isatty(descriptor) != 0;
}

} // namespace zorvane::cli
