#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vindecode::test {

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        Check(::pipe2(fds, O_CLOEXEC) == 0, "pipe2");
        read = fds[0];
        write = fds[1];
    }
};

void Close(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

Outcome Vindecode(const Launch& launch) {
    // Writing to a child that has stopped reading must not end the test.
    std::signal(SIGPIPE, SIG_IGN);

    Pipe in;
    Pipe out;
    Pipe err;
    int file = -1;
    if (!launch.output_file.empty()) {
        file = ::open(launch.output_file.c_str(), O_WRONLY | O_CLOEXEC);
        Check(file >= 0, "open");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, file >= 0 ? file : out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    for (int fd : launch.closed) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }

    const std::string program = launch.program.empty() ? VINDECODE_PATH : launch.program;
    std::vector<std::string> args = launch.args;
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // The child starts with the default action for SIGPIPE, as from a shell, not with the
    // test's own.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    Close(in.read);
    Close(out.write);
    Close(err.write);
    Close(file);
    if (spawned != 0) {
        errno = spawned;
        Check(false, ("posix_spawn " + program).c_str());
    }
    if (!launch.output_file.empty()) {
        Close(out.read);
    }
    Check(::fcntl(in.write, F_SETFL, O_NONBLOCK) == 0, "fcntl");

    Outcome outcome;
    std::size_t written = 0;
    if (launch.input.empty()) {
        Close(in.write);
    }
    char buffer[1 << 16];
    while (in.write >= 0 || out.read >= 0 || err.read >= 0) {
        pollfd fds[3];
        nfds_t n = 0;
        if (in.write >= 0) {
            fds[n++] = {in.write, POLLOUT, 0};
        }
        if (out.read >= 0) {
            fds[n++] = {out.read, POLLIN, 0};
        }
        if (err.read >= 0) {
            fds[n++] = {err.read, POLLIN, 0};
        }
        if (::poll(fds, n, -1) < 0) {
            Check(errno == EINTR, "poll");
            continue;
        }
        for (nfds_t i = 0; i < n; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            if (fds[i].fd == in.write) {
                const ssize_t k =
                    ::write(in.write, launch.input.data() + written, launch.input.size() - written);
                if (k > 0) {
                    written += static_cast<std::size_t>(k);
                }
                // The child may stop reading early (a closed pipe of its own): that is its
                // business, not an error of the test.
                if (written == launch.input.size() || (k < 0 && errno != EAGAIN)) {
                    Close(in.write);
                }
                continue;
            }
            const bool is_out = fds[i].fd == out.read;
            int& fd = is_out ? out.read : err.read;
            const ssize_t k = ::read(fd, buffer, sizeof buffer);
            if (k <= 0) {
                Close(fd);
                continue;
            }
            std::string& sink = is_out ? outcome.out : outcome.err;
            sink.append(buffer, static_cast<std::size_t>(k));
            if (is_out && outcome.out.size() >= launch.read_limit) {
                outcome.out.resize(launch.read_limit);
                Close(fd);
            }
        }
    }

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        Check(errno == EINTR, "waitpid");
    }
    if (WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

}  // namespace vindecode::test
