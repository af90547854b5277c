// Each kind of input and output as a POSIX shell or a program hands it over.
// What happens "during the run" waits for something the filter shows: its
// first output, or that it sleeps waiting for a stream, never for a time.
#include "cli_conduct.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <utility>

#include "cli_process_posix.h"
#include "cli_case_folder.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        reset(other.release());
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

Descriptor opened(const char* path, int flags) {
    int fd = ::open(path, flags | O_CLOEXEC, 0600);
    if (fd < 0) fail(std::string("open ") + path);
    return Descriptor(fd);
}

struct Ends {
    Descriptor read, write;
};

Ends made_pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) fail("pipe2");
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// A Unix socket's two ends, the first for the filter to read.
Ends made_socket() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) fail("socketpair");
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// A terminal's two sides: the test has the master, the filter the slave.
Ends made_terminal() {
    int master, slave;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) fail("openpty");
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    return {Descriptor(master), Descriptor(slave)};
}

void write_all(int fd, const std::string& bytes) {
    if (fd < 0) return;
    for (std::size_t written = 0; written < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A filter that has ended early reads no more: that is its conduct to check, not the test's failure.
        if (n < 0 && errno == EPIPE) return;
        if (n < 0) fail("write");
        written += static_cast<std::size_t>(n);
    }
}

void set_nonblocking(int fd) {
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) fail("fcntl");
}

bool ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// Until the filter sleeps in a system call (on a stream it waits for; it has
// no other) or has ended.
void wait_until_asleep(pid_t pid) {
    std::string stat_path = "/proc/" + std::to_string(pid) + "/stat";
    while (!ended(pid)) {
        std::ifstream stat(stat_path);
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The state follows the command's name in parentheses.
        std::size_t name_end = text.rfind(')');
        if (name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] == 'S') return;
        sched_yield();
    }
}

// A FIFO's writing end, once the filter has opened it for reading; -1 when the filter has ended first.
Descriptor opened_for_writing_once_read(const char* path, pid_t pid) {
    for (;;) {
        int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            Descriptor writing(fd);
            if (fcntl(fd, F_SETFL, O_WRONLY) != 0) fail("fcntl");
            return writing;
        }
        if (errno != ENXIO) fail(std::string("open ") + path);
        if (ended(pid)) return Descriptor();
        sched_yield();
    }
}

// Reads out (a pipe, or a terminal's master, which fails with EIO once the
// filter's side has closed) and err to their ends, calling at_first_output
// once the first output has come.
void drain(int out, int err, CliRun& run, const std::function<void()>& at_first_output) {
    std::array<pollfd, 2> polled{{{out, POLLIN, 0}, {err, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&run.out, &run.err};
    bool first = true;
    while (polled[0].fd >= 0 || polled[1].fd >= 0) {
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            fail("poll");
        }
        for (std::size_t k = 0; k < polled.size(); ++k) {
            if (!polled[k].revents) continue;
            char buffer[65536];
            ssize_t n = ::read(polled[k].fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0 && errno != EIO) fail("read");
            if (n <= 0) {
                polled[k].fd = -1;
                continue;
            }
            sinks[k]->append(buffer, static_cast<std::size_t>(n));
            if (k == 0 && first) {
                first = false;
                if (at_first_output) at_first_output();
            }
        }
    }
}

std::string file_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Changes the named input file as the kind says.
std::function<void()> change_of(InputKind kind, const std::string& input) {
    const fs::path file = kConductFile;
    switch (kind) {
    case InputKind::grown:
        return [=] { std::ofstream(file, std::ios::binary | std::ios::app) << "z%7A\n"; };
    case InputKind::shrunk:
        return [=] { fs::resize_file(file, input.size() / 2); };
    case InputKind::rewritten:
        return [=] { std::fstream(file, std::ios::binary | std::ios::in | std::ios::out).seekp(-5, std::ios::end) << "z%7A\n"; };
    case InputKind::renamed:
        return [=] { fs::rename(file, "moved.txt"); };
    case InputKind::mode_changed:
        return [=] { fs::permissions(file, fs::perms::owner_read); };
    default:
        return {};
    }
}

}  // namespace

std::optional<CliRun> run_conduct_case(const ConductCase& c) {
    std::signal(SIGPIPE, SIG_IGN);
    CaseFolder folder;
    PosixChild child;
    Descriptor in;
    // Kept by the test while the filter runs: the writing side of a pipe, a socket or a terminal.
    Descriptor writer;
    std::function<void(pid_t)> after_start;
    std::function<void()> at_first_output;

    switch (c.input_kind) {
    case InputKind::pipe: {
        Ends pipe = made_pipe();
        write_all(pipe.write.get(), c.input);
        in = std::move(pipe.read);
        break;
    }
    case InputKind::paused_pipe:
    case InputKind::nonblocking_pipe:
    case InputKind::nonblocking_socket: {
        Ends ends = c.input_kind == InputKind::nonblocking_socket ? made_socket() : made_pipe();
        if (c.input_kind != InputKind::paused_pipe) set_nonblocking(ends.read.get());
        in = std::move(ends.read);
        writer = std::move(ends.write);
        std::size_t first_line = c.input.find('\n') + 1;
        after_start = [&, first_line](pid_t pid) {
            write_all(writer.get(), c.input.substr(0, first_line));
            wait_until_asleep(pid);
            write_all(writer.get(), c.input.substr(first_line));
            writer.reset();
        };
        break;
    }
    case InputKind::fifo:
        if (mkfifo(kConductFile, 0600) != 0) fail("mkfifo");
        in = opened("/dev/null", O_RDONLY);
        after_start = [&](pid_t pid) { write_all(opened_for_writing_once_read(kConductFile, pid).get(), c.input); };
        break;
    case InputKind::socket: {
        Ends socket = made_socket();
        write_all(socket.write.get(), c.input);
        if (shutdown(socket.write.get(), SHUT_WR) != 0) fail("shutdown");
        in = std::move(socket.read);
        writer = std::move(socket.write);
        break;
    }
    case InputKind::terminal: {
        Ends terminal = made_terminal();
        // Canonical input: each Ctrl-D at a line's start reads as the end, and what follows stays typed.
        write_all(terminal.read.get(), c.input);
        writer = std::move(terminal.read);
        in = std::move(terminal.write);
        break;
    }
    case InputKind::null_device:
        in = opened("/dev/null", O_RDONLY);
        break;
    case InputKind::closed:
        in = opened("/dev/null", O_RDONLY);
        child.closed_descriptor = 0;
        break;
    case InputKind::file_on_standard_input:
    case InputKind::file_read_part_way: {
        bool part_way = c.input_kind == InputKind::file_read_part_way;
        write_file(kConductFile, part_way ? "XYZ" + c.input : c.input);
        in = opened(kConductFile, O_RDONLY);
        if (part_way && ::lseek(in.get(), 3, SEEK_SET) != 3) fail("lseek");
        break;
    }
    default:
        write_file(kConductFile, c.input);
        in = opened("/dev/null", O_RDONLY);
        at_first_output = change_of(c.input_kind, c.input);
        break;
    }

    Descriptor out;
    Descriptor reader;
    bool read_after_asleep = false;
    switch (c.output_kind) {
    case OutputKind::pipe:
    case OutputKind::closed_early:
    case OutputKind::nonblocking_pipe: {
        Ends pipe = made_pipe();
        out = std::move(pipe.write);
        if (c.output_kind == OutputKind::nonblocking_pipe) set_nonblocking(out.get());
        read_after_asleep = c.output_kind == OutputKind::nonblocking_pipe;
        if (c.output_kind != OutputKind::closed_early) reader = std::move(pipe.read);
        break;
    }
    case OutputKind::file:
        out = opened("out.txt", O_WRONLY | O_CREAT | O_TRUNC);
        break;
    case OutputKind::input_appended:
        out = opened(kConductFile, O_WRONLY | O_APPEND);
        break;
    case OutputKind::full_device:
        out = opened("/dev/full", O_WRONLY);
        break;
    case OutputKind::closed:
        out = opened("/dev/null", O_WRONLY);
        child.closed_descriptor = 1;
        break;
    case OutputKind::terminal: {
        Ends terminal = made_terminal();
        reader = std::move(terminal.read);
        out = std::move(terminal.write);
        break;
    }
    }

    Ends err = made_pipe();
    pid_t pid = start_posix_child(child, c.arguments, in.get(), out.get(), err.write.get());
    in.reset();
    out.reset();
    err.write.reset();
    if (after_start) after_start(pid);
    if (read_after_asleep) wait_until_asleep(pid);
    CliRun run{};
    Descriptor no_output = opened("/dev/null", O_RDONLY);
    drain(reader.get() >= 0 ? reader.get() : no_output.get(), err.read.get(), run, at_first_output);
    run.status = wait_for_child(pid);
    if (c.output_kind == OutputKind::file) run.out = file_text("out.txt");
    if (c.output_kind == OutputKind::input_appended) run.out = file_text(kConductFile);
    return run;
}
