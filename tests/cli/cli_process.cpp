/*
 * Starts the program under test with posix_spawn, its standard descriptors set to pipes, files or
 * a device, and gathers output, messages and exit status into a CliRun. A run in one go passes
 * through spawn, feed_and_drain and wait_for, in that order. Between the first two the parent
 * closes its copies of the child's pipe ends, since a write end still open here would keep the
 * reads from ever meeting the end. LiveCli spreads the same path over its constructor, its turns
 * and finish. Several entry points set SIGPIPE to ignored for the whole process and leave it so.
 */
#include "cli_process_posix.h"

#include "cli_live_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cerrno>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>

extern char** environ;

namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Owns both ends, so that an exception between opening and handing over leaks neither. An end of
// -1 is closed or released, and closing it again does nothing.
struct Pipe {
    Pipe() {
        // Close-on-exec leaves the child only the copies that dup2 makes. If it inherited the
        // write end of its own standard input, it would never see that input end.
        if (pipe2(ends.data(), O_CLOEXEC) != 0) fail("pipe2");
    }
    ~Pipe() {
        close_read();
        close_write();
    }
    void close_read() { close_end(0); }
    void close_write() { close_end(1); }
    int read_end() const { return ends[0]; }
    int write_end() const { return ends[1]; }
    // Hand an end over to a caller that closes it.
    int release_read() { return std::exchange(ends[0], -1); }
    int release_write() { return std::exchange(ends[1], -1); }

private:
    void close_end(int k) {
        if (ends[k] >= 0) ::close(ends[k]);
        ends[k] = -1;
    }
    std::array<int, 2> ends{-1, -1};
};

// Closes none of the descriptors given; the caller does, and must also wait for the pid returned.
pid_t spawn(const std::vector<std::string>& arguments, int in, int out, int err, const PosixChild& child) {
    std::vector<char*> argv;
    std::string program = WENDLET_CLI_PATH;
    argv.push_back(program.data());
    // argv wants writable strings. The vector is complete before pointers into it are taken, so
    // none of them moves.
    std::vector<std::string> copies(arguments);
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    // The actions run in order, so this closes what a dup2 above has just put there.
    if (child.closed_descriptor >= 0) posix_spawn_file_actions_addclose(&actions, child.closed_descriptor);
    // Unless asked otherwise, the child meets SIGPIPE as a shell would hand it
    // on, whatever this process does with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (!child.ignores_sigpipe) {
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // Without this flag the set of default signals is ignored.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }

    pid_t pid;
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns its error instead of setting errno, so fail() would report the wrong
    // one.
    if (error != 0) throw std::system_error(error, std::generic_category(), "posix_spawn");
    return pid;
}

// Feeds the input and drains both outputs at once, so that no pipe fills up
// and stalls the child. Closes from_out at its end, or once close_out_after
// bytes of it have come. to_child is -1 when the child reads elsewhere.
void feed_and_drain(const std::string& input, int to_child, int from_out, int from_err, CliRun& run,
                    std::size_t close_out_after, const std::function<void()>& at_first_output = {}) {
    std::size_t written = 0;
    // poll skips negative descriptors and gives them no events, so -1 marks a stream as absent or
    // done.
    std::array<pollfd, 3> polled{{{to_child, POLLOUT, 0}, {from_out, POLLIN, 0}, {from_err, POLLIN, 0}}};
    std::array<std::string*, 3> sinks{nullptr, &run.out, &run.err};
    if (input.empty()) {
        if (to_child >= 0) ::close(to_child);
        polled[0].fd = -1;
    }
    while (polled[0].fd >= 0 || polled[1].fd >= 0 || polled[2].fd >= 0) {
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            fail("poll");
        }
        // Any event counts, not just POLLOUT: when the reader has gone, poll reports an error, and
        // the write then fails and ends the feeding.
        if (polled[0].revents) {
            ssize_t n = ::write(to_child, input.data() + written, input.size() - written);
            // A child that stops reading early (a usage error) is not the parent's failure.
            if (n < 0 && errno != EAGAIN && errno != EINTR) written = input.size();
            if (n > 0) written += static_cast<std::size_t>(n);
            if (written == input.size()) {
                ::close(to_child);
                polled[0].fd = -1;
            }
        }
        for (int k = 1; k < 3; ++k) {
            // A pipe whose writers have gone may report only POLLHUP; the read then returns 0,
            // which ends the stream.
            if (!polled[k].revents) continue;
            char buffer[65536];
            ssize_t n = ::read(polled[k].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail("read");
            // Taken before the append, as run.out is empty only until then.
            bool first_output = k == 1 && n > 0 && run.out.empty();
            if (n > 0) sinks[k]->append(buffer, static_cast<std::size_t>(n));
            if (first_output && at_first_output) at_first_output();
            // The limit is checked after a whole read, so run.out may pass it: with 10 bytes asked
            // for, a first read of 4096 keeps all 4096. The messages' descriptor is only dropped
            // from the poll, and stays the caller's to close.
            if (n == 0 || (k == 1 && run.out.size() >= close_out_after)) {
                if (k == 1) ::close(from_out);
                polled[k].fd = -1;
            }
        }
    }
}

// Without options waitpid returns only for a child that has ended, so one that did not exit was
// killed by a signal: SIGKILL, number 9, gives 137.
int wait_for(pid_t pid) {
    int status;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) fail("waitpid");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

CliRun run_posix_child(const PosixChild& child, const std::vector<std::string>& arguments, const std::string& input,
                       StandardOutput output) {
    // Writing to a child that has already exited must show as EPIPE here, not end the test run.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    int child_out = out.write_end();
    int full_device = -1;
    // Closed before the spawn, so that even the child's first write finds no reader.
    if (output == StandardOutput::broken_pipe) out.close_read();
    if (output == StandardOutput::full_device) {
        full_device = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (full_device < 0) fail("open /dev/full");
        child_out = full_device;
    }
    pid_t pid = spawn(arguments, in.read_end(), child_out, err.write_end(), child);
    if (full_device >= 0) ::close(full_device);
    in.close_read();
    out.close_write();
    err.close_write();

    CliRun run{};
    int to_child = in.release_write();
    // POLLOUT promises room for some bytes, not for the whole input. A blocking write of the rest
    // could stall here while the child stalls on its full output. The flag does not reach the
    // child, whose read end is a separate open file.
    if (fcntl(to_child, F_SETFL, O_NONBLOCK) != 0) fail("fcntl");
    bool reading_out = output == StandardOutput::captured || output == StandardOutput::closed_midway;
    // Released because feed_and_drain closes it; the messages' end stays with its Pipe.
    int from_out = reading_out ? out.release_read() : -1;
    std::size_t close_out_after = output == StandardOutput::closed_midway ? kReadBeforeClosing : SIZE_MAX;
    feed_and_drain(input, to_child, from_out, err.read_end(), run, close_out_after);
    run.status = wait_for(pid);
    return run;
}

CliRun run_cli_onto(const std::vector<std::string>& arguments, const std::string& path, bool path_as_input) {
    // There is no O_CREAT, so the file must exist. Input and output are opened separately even for
    // one path, so reading starts at the beginning while each write goes to the end.
    int out = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (out < 0) fail("open for appending");
    int in = ::open(path_as_input ? path.c_str() : "/dev/null", O_RDONLY | O_CLOEXEC);
    if (in < 0) fail("open for reading");
    Pipe err;
    pid_t pid = spawn(arguments, in, out, err.write_end(), {});
    ::close(in);
    ::close(out);
    err.close_write();
    CliRun run{};
    feed_and_drain("", -1, -1, err.read_end(), run, SIZE_MAX);
    run.status = wait_for(pid);
    return run;
}

CliRun run_cli_from(const std::vector<std::string>& arguments, int input_fd) {
    Pipe out, err;
    pid_t pid = spawn(arguments, input_fd, out.write_end(), err.write_end(), {});
    out.close_write();
    err.close_write();
    CliRun run{};
    feed_and_drain("", -1, out.release_read(), err.read_end(), run, SIZE_MAX);
    run.status = wait_for(pid);
    return run;
}

// The ends are released only once the child runs; if spawn throws, the pipes close themselves.
LiveCli::LiveCli(const std::vector<std::string>& arguments) {
    std::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    pid_ = spawn(arguments, in.read_end(), out.write_end(), err.write_end(), {});
    to_child_ = in.release_write();
    from_out_ = out.release_read();
    from_err_ = err.release_read();
}

// After finish pid_ is -1 and nothing is left to do. Otherwise the kill comes first, so that the
// wait cannot hang on a child still expecting input.
LiveCli::~LiveCli() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGKILL);
    for (int fd : {to_child_, from_out_, from_err_}) {
        if (fd >= 0) ::close(fd);
    }
    int status;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

// Blocks while the pipe is full and reads neither output meanwhile, so the child's unread output
// has to fit in its pipes. Unlike feed_and_drain, it throws when the child has stopped reading.
void LiveCli::write(const std::string& bytes) {
    for (std::size_t written = 0; written < bytes.size();) {
        ssize_t n = ::write(to_child_, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("write");
        written += static_cast<std::size_t>(n);
    }
}

// May return more than size, as a read takes what is there, or less when time runs out or the
// output ends. Messages are left in their pipe for finish.
std::string LiveCli::read_until(std::size_t size, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::string out;
    while (out.size() < size) {
        // Worked out anew each round, so that interruptions and small reads do not stretch the
        // limit. Less than a millisecond rounds down to 0 and ends the wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd polled{from_out_, POLLIN, 0};
        int ready = poll(&polled, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) fail("poll");
        if (ready == 0) break;
        char buffer[4096];
        ssize_t n = ::read(from_out_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("read");
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Standard input closes first, since a child waiting for more would never end its outputs.
CliRun LiveCli::finish() {
    ::close(std::exchange(to_child_, -1));
    CliRun run{};
    // feed_and_drain closes this descriptor, so the member gives it up beforehand and the
    // destructor cannot close it twice.
    feed_and_drain("", -1, std::exchange(from_out_, -1), from_err_, run, SIZE_MAX);
    // pid_ is cleared before the wait, so the destructor never signals a number that the system
    // may have given to another process.
    run.status = wait_for(std::exchange(pid_, -1));
    ::close(std::exchange(from_err_, -1));
    return run;
}

pid_t start_posix_child(const PosixChild& child, const std::vector<std::string>& arguments, int in, int out, int err) {
    return spawn(arguments, in, out, err, child);
}

int wait_for_child(pid_t pid) { return wait_for(pid); }

CliRun run_cli(const std::vector<std::string>& arguments, const std::string& input, StandardOutput output) {
    return run_posix_child({}, arguments, input, output);
}

// Here this is a real child process, with its standard output captured.
CliRun run_bytes(const std::vector<std::string>& arguments, const std::string& input) { return run_cli(arguments, input); }

CliRun run_cli_reading(const std::vector<std::string>& arguments, int in, const ReadingSteps& steps) {
    std::signal(SIGPIPE, SIG_IGN);
    Pipe out, err;
    pid_t pid = spawn(arguments, in, out.write_end(), err.write_end(), {});
    out.close_write();
    err.close_write();
    // Nothing drains the outputs until this returns, so a step that waits for the child to end
    // would hang once a pipe is full.
    if (steps.started) steps.started(pid);
    CliRun run{};
    feed_and_drain("", -1, out.release_read(), err.read_end(), run, SIZE_MAX, steps.at_first_output);
    run.status = wait_for(pid);
    return run;
}
