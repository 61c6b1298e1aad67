// SPDX-License-Identifier: MIT
#include "PtySession.h"

#include "CliProcess.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvane::cli::test {
namespace {

constexpr auto Timeout = std::chrono::seconds(20);

} // namespace

PtySession::PtySession(const std::vector<std::string>& arguments, const std::string& stderrPath)
{
    m_child = forkpty(&m_master, nullptr, nullptr, nullptr);
    if (m_child < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (m_child == 0) {
        if (!stderrPath.empty()) {
            const int log = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (log < 0 || dup2(log, STDERR_FILENO) < 0) {
                _exit(126);
            }
            close(log);
        }
        std::vector<std::string> words = arguments;
        std::string program = CliBinaryPath();
        std::vector<char*> argv{program.data()};
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

PtySession::~PtySession()
{
    if (m_child > 0) {
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
    }
    close(m_master);
}

bool PtySession::readSome(std::chrono::milliseconds timeout)
{
    pollfd fd{m_master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    std::array<char, 1024> buffer{};
    const ssize_t got = read(m_master, buffer.data(), buffer.size());
    if (got <= 0) {
        return false; // EIO once the program has closed the terminal
    }
    m_screen.append(buffer.data(), static_cast<std::size_t>(got));
    return true;
}

bool PtySession::waitFor(std::string_view text)
{
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    while (m_screen.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readSome(left)) {
            return false;
        }
    }
    return true;
}

void PtySession::type(std::string_view keys)
{
    if (write(m_master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        throw std::runtime_error("cannot type on the terminal");
    }
}

int PtySession::finish()
{
    while (readSome(Timeout)) {
    }
    int status = 0;
    waitpid(m_child, &status, 0);
    m_child = -1;
    return status;
}

termios PtySession::mode() const
{
    termios result{};
    tcgetattr(m_master, &result);
    return result;
}

} // namespace zorvane::cli::test
