// SPDX-License-Identifier: MIT
#include "TerminalPasswordReader.h"

#include "GuardedLine.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace zorvane::cli {
namespace {

using SignalAction = struct sigaction;

constexpr std::array HandledSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The signal handler needs these; only one password is read at a time.
volatile sig_atomic_t g_echoFd = -1;
termios g_savedMode{};

extern "C" void RestoreEchoAndReraise(int signalNumber)
{
    if (g_echoFd >= 0) {
        tcsetattr(g_echoFd, TCSANOW, &g_savedMode);
    }
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void WriteTo(int fd, std::string_view text)
{
    while (fd >= 0 && !text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Turns echo off for its lifetime and catches the signals that would otherwise
// end the program with the terminal still silent.
class EchoOff
{
public:
    // `fd` is the terminal read from; `shownOn` the one that shows the line end the
    // silenced Enter key did not.
    EchoOff(int fd, int shownOn)
        : m_shownOn(shownOn)
    {
        if (tcgetattr(fd, &g_savedMode) != 0) {
            return;
        }
        SignalAction action{};
        action.sa_handler = RestoreEchoAndReraise;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
            sigaction(HandledSignals[i], nullptr, &m_previous[i]);
            // A signal the caller chose to ignore stays ignored.
            m_installed[i] = m_previous[i].sa_handler != SIG_IGN &&
                             sigaction(HandledSignals[i], &action, nullptr) == 0;
        }
        g_echoFd = fd;
        termios silent = g_savedMode;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        m_active = tcsetattr(fd, TCSANOW, &silent) == 0;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    ~EchoOff()
    {
        if (g_echoFd >= 0) {
            tcsetattr(g_echoFd, TCSANOW, &g_savedMode);
        }
        g_echoFd = -1;
        for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
            if (m_installed[i]) {
                sigaction(HandledSignals[i], &m_previous[i], nullptr);
            }
        }
        if (m_active) {
            WriteTo(m_shownOn, "\n"); // the Enter key was not echoed
        }
    }

private:
    int m_shownOn = -1;
    std::array<SignalAction, HandledSignals.size()> m_previous{};
    std::array<bool, HandledSignals.size()> m_installed{};
    bool m_active = false;
};

} // namespace

TerminalPasswordReader::~TerminalPasswordReader()
{
    if (m_ownsFd) {
        ::close(m_fd);
    }
}

CliResult<int> TerminalPasswordReader::terminal()
{
    if (m_fd >= 0) {
        return m_fd;
    }
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0) {
        m_fd = tty;
        m_ownsFd = true;
        return m_fd;
    }
    if (isatty(STDIN_FILENO)) {
        m_fd = STDIN_FILENO;
        return m_fd;
    }
    return std::unexpected(CliFailure{
        ExitCode::Usage,
        "no terminal to read the password from: use --password-file or --password-stdin"});
}

CliResult<GuardedPassword> TerminalPasswordReader::read(std::string_view prompt)
{
    return readLine(prompt, false);
}

CliResult<GuardedPassword> TerminalPasswordReader::readAnswer(std::string_view prompt)
{
    return readLine(prompt, true);
}

void TerminalPasswordReader::show(std::string_view text)
{
    if (const auto fd = terminal()) {
        WriteTo(*fd, text);
    }
}

std::expected<GuardedPassword, int>
TerminalPasswordReader::readFromTerminal(int descriptor, std::string_view prompt)
{
    // A descriptor opened for reading only cannot show the prompt: the terminal of
    // the process can, which is the same one in practice.
    const int mode = ::fcntl(descriptor, F_GETFL);
    int shownOn = descriptor;
    if (mode < 0 || (mode & O_ACCMODE) == O_RDONLY) {
        const auto fd = terminal();
        shownOn = fd ? *fd : -1;
    }
    const EchoOff echoOff(descriptor, shownOn);
    WriteTo(shownOn, prompt);
    return ReadGuardedLine(descriptor);
}

CliResult<GuardedPassword> TerminalPasswordReader::readLine(std::string_view prompt, bool echo)
{
    const auto fd = terminal();
    if (!fd) {
        return std::unexpected(fd.error());
    }
    std::expected<GuardedPassword, int> line = std::unexpected(0);
    {
        std::optional<EchoOff> echoOff;
        if (!echo) {
            echoOff.emplace(*fd, *fd);
        }
        WriteTo(*fd, prompt);
        line = ReadGuardedLine(*fd);
    }
    if (!line) {
        return std::unexpected(CliFailure{
            ExitCode::FileError, std::string("Cannot read the password from the terminal: ") +
                                     LineReadProblem(line.error())});
    }
    return std::move(*line);
}

} // namespace zorvane::cli
