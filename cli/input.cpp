#include "input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wendlet::cli {
namespace {

constexpr std::size_t kSmallestBuffer = 1 << 20;

// The file is only read, so a failing close loses nothing.
struct ClosedOnExit {
    int fd;
    ~ClosedOnExit() { ::close(fd); }
};

[[noreturn]] void fail(const std::string& source, int error) {
    throw InputError("cannot read " + source + ": " + std::strerror(error));
}

// Reads into one buffer: sized to a regular file up front, doubled for pipes
// and terminals, so the work stays linear in the input.
Text read_all(int fd, const std::string& source) {
    struct stat info {};
    // The size only sizes the buffer; a failing fstat shows again in read().
    std::size_t expected = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
    // One byte more, so that the read which meets the end needs no growth.
    std::size_t capacity = std::max(expected + 1, kSmallestBuffer);
    Text data;
    for (;;) {
        std::size_t size = data.size();
        int error = 0;
        bool at_end = false;
        data.resize_and_overwrite(capacity, [&](char* buffer, std::size_t room) {
            ssize_t got = ::read(fd, buffer + size, room - size);
            if (got < 0) error = errno;
            at_end = got == 0;
            return got > 0 ? size + static_cast<std::size_t>(got) : size;
        });
        if (at_end) return data;
        if (error == EINTR) continue;
        if (error) fail(source, error);
        if (data.size() == capacity) capacity *= 2;
    }
}

}  // namespace

Text read_input(const std::optional<std::string>& path) {
    if (!path) return read_all(STDIN_FILENO, "standard input");
    std::string source = "'" + *path + "'";
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(source, errno);
    ClosedOnExit closed{fd};
    return read_all(fd, source);
}

}  // namespace wendlet::cli
