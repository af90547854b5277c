#include "output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wendlet::cli {
namespace {

constexpr std::size_t kBlockSize = 4 << 20;
// Linux moves at most about 2 GiB in one write.
constexpr std::size_t kLargestWrite = 1 << 30;

}  // namespace

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), kLargestWrite));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

void Output::append(std::string_view bytes) {
    // A large piece goes out as it is rather than through a copy.
    if (!held_ && bytes.size() >= kBlockSize) {
        finish();
        write(bytes);
        return;
    }
    pending_ += bytes;
    if (!held_ && pending_.size() >= kBlockSize) finish();
}

void Output::finish() {
    write(pending_);
    pending_.clear();
}

void Output::write(std::string_view bytes) const {
    if (int error = write_all(fd_, bytes)) throw WriteFailure{error};
}

void report_problem(std::string_view problem) {
    Text line = "wendlet-cli: ";
    line += problem;
    line += '\n';
    // A failing standard error has nowhere left to be told of; the exit
    // status, which every report goes with, still says that something failed.
    write_all(STDERR_FILENO, line);
}

}  // namespace wendlet::cli
