/*
 * Spawns a program on given descriptors, collects its exit status and reads what it wrote. The
 * process id from start goes to wait_for, which reaps the child. A parent reading a Pipe must
 * close its own write end first, or read_all never sees the end.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace bench {
namespace {

[[noreturn]] void fail(int error, const char* what) { throw std::system_error(error, std::generic_category(), what); }

}  // namespace

int start(const std::vector<std::string>& command, Redirections redirections) {
    // posix_spawnp wants mutable, null-terminated strings; argv points into these copies. The
    // command must not be empty.
    std::vector<std::string> copies(command);
    std::vector<char*> argv;
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so a Pipe's end survives as a standard stream while
    // the original closes.
    posix_spawn_file_actions_adddup2(&actions, redirections.in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, redirections.out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, redirections.err, STDERR_FILENO);
    pid_t pid;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error instead of setting errno.
    if (error != 0) fail(error, ("cannot start " + command.front()).c_str());
    return pid;
}

int wait_for(int pid) {
    int status;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) fail(errno, "waitpid");
    }
    // Exit status 3 gives 3; death by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Pipe::Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) fail(errno, "pipe2");
    read_end = ends[0];
    write_end = ends[1];
}

Pipe::~Pipe() {
    close_read();
    close_write();
}

void Pipe::close_read() {
    if (read_end >= 0) ::close(read_end);
    // Marks the end closed, so the destructor cannot close a reused descriptor number.
    read_end = -1;
}

void Pipe::close_write() {
    if (write_end >= 0) ::close(write_end);
    write_end = -1;
}

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno, "read");
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace bench
