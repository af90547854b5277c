#include "system_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>

namespace wendlet::cli {
namespace {

// A closed standard descriptor would be the first that open hands out, and
// the temporary file would become standard output. /dev/null opened the
// other way round keeps its place and makes every use of it fail.
void open_if_closed(int fd, int flags) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) return;
    // The lowest free descriptor is fd, as the lower ones are open by now.
    if (::open("/dev/null", flags) < 0) throw std::system_error(errno, std::generic_category(), "cannot open /dev/null");
}

}  // namespace

void prepare_standard_streams() {
    open_if_closed(kStandardInput, O_WRONLY);
    open_if_closed(kStandardOutput, O_RDONLY);
    open_if_closed(kStandardError, O_RDONLY);
    // SIGPIPE keeps the action the caller gave: by default a reader that
    // went away ends the filter quietly, as it ends cat.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> command_line_arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

int open_for_reading(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC); }

void close_descriptor(int fd) { ::close(fd); }

std::ptrdiff_t read_bytes(int fd, char* into, std::size_t room) { return ::read(fd, into, room); }

std::ptrdiff_t write_bytes(int fd, const char* bytes, std::size_t n) { return ::write(fd, bytes, n); }

// A terminal takes bytes, so nothing is ever held.
bool finish_writing(int) { return true; }

std::optional<std::uint64_t> regular_file_position(int fd) {
    struct stat info {};
    // A failing fstat shows again in the first read, with its reason.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0) return std::nullopt;
    return static_cast<std::uint64_t>(position);
}

bool seek_to(int fd, std::uint64_t offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0; }

int open_pipe_nonblocking(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return -1;
    // A pipe handed over for writing only must fail to be read, as it would.
    int access = fcntl(fd, F_GETFL) & O_ACCMODE;
    if (access != O_RDONLY && access != O_RDWR) return -1;
    // Opened again, a pipe is a new open file, whose mode is the filter's alone.
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

void widen_pipe(int fd) {
    // As much as an unprivileged process may ask for; a pipe that stays
    // narrow only costs time.
    fcntl(fd, F_SETPIPE_SZ, 1 << 20);
}

std::string temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

int create_temporary_file(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // A file system without unnamed files: a named one, unlinked at once.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    std::string path = folder + "/wendlet-cli-XXXXXX";
    fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(path.c_str());
    return fd;
}

}  // namespace wendlet::cli
