// SPDX-License-Identifier: MIT
#include "CliProcess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvane::cli::test {
namespace {

struct Pipe
{
    int read = -1;
    int write = -1;
};

Pipe MakePipe()
{
    std::array<int, 2> fds{};
    if (pipe(fds.data()) != 0) {
        throw std::runtime_error("pipe failed");
    }
    return {fds[0], fds[1]};
}

[[noreturn]] void RunChild(const CliLaunch& launch, const Pipe& in, const Pipe& out,
                           const Pipe& err)
{
    setsid();
    dup2(in.read, STDIN_FILENO);
    dup2(out.write, STDOUT_FILENO);
    if (launch.stdoutPath) {
        const int file = open(launch.stdoutPath->c_str(), O_WRONLY | O_CLOEXEC);
        if (file < 0) {
            _exit(126);
        }
        dup2(file, STDOUT_FILENO);
        close(file);
    }
    dup2(err.write, STDERR_FILENO);
    for (int fd : {in.read, in.write, out.read, out.write, err.read, err.write}) {
        close(fd);
    }
    if (launch.fileSizeLimit) {
        const rlimit limit{static_cast<rlim_t>(*launch.fileSizeLimit),
                           static_cast<rlim_t>(*launch.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN); // writes then fail with EFBIG
    }
    std::vector<char*> argv;
    std::string program = CliBinaryPath();
    argv.push_back(program.data());
    std::vector<std::string> arguments = launch.arguments;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

} // namespace

const char* CliBinaryPath()
{
    return ZORVANE_CLI_PATH;
}

CliOutcome RunCliProcess(const CliLaunch& launch)
{
    const Pipe in = MakePipe();
    const Pipe out = MakePipe();
    const Pipe err = MakePipe();
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        RunChild(launch, in, out, err);
    }
    close(in.read);
    close(out.write);
    close(err.write);

    // Feed stdin and drain both outputs together, so that no pipe fills up.
    CliOutcome outcome;
    std::string_view pending = launch.stdinText;
    int stdinFd = in.write;
    if (pending.empty()) {
        close(stdinFd);
        stdinFd = -1;
    }
    std::array<pollfd, 3> fds{pollfd{out.read, POLLIN, 0}, pollfd{err.read, POLLIN, 0},
                              pollfd{stdinFd, POLLOUT, 0}};
    std::array<std::string*, 2> sinks{&outcome.out, &outcome.err};
    signal(SIGPIPE, SIG_IGN);
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (poll(fds.data(), fds.size(), 30000) <= 0) {
            kill(child, SIGKILL); // hung, most likely waiting for input
            break;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            const ssize_t got = read(fds[i].fd, buffer.data(), buffer.size());
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
            } else {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(got));
            }
        }
        if (fds[2].fd >= 0 && fds[2].revents != 0) {
            const ssize_t sent = write(fds[2].fd, pending.data(), pending.size());
            if (sent > 0) {
                pending.remove_prefix(static_cast<std::size_t>(sent));
            }
            if (sent <= 0 || pending.empty()) {
                close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace zorvane::cli::test
