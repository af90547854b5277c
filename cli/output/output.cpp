#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "message_quoting.h"
#include "read_wait.h"
#include "system_io.h"

namespace wendlet::cli {
namespace {

// Linux moves at most about 2 GiB in one write.
constexpr std::size_t kLargestWrite = 1 << 30;

}  // namespace

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        std::ptrdiff_t written = write_bytes(fd, bytes.data(), std::min(bytes.size(), kLargestWrite));
        if (written < 0) {
            if (errno == EINTR) continue;
            // A stream that a caller left non-blocking waits here as a blocking one would in write.
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_writable(fd)) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

Text unwritten_text(std::size_t n) {
    Text text;
    text.resize_and_overwrite(n, [](char*, std::size_t size) { return size; });
    return text;
}

char* Output::room(std::size_t n) {
    if (fd_ == kKeep) {
        if (block_.size() - used_ < n) block_.resize(std::max(2 * block_.size(), used_ + n));
        return block_.data() + used_;
    }
    if (block_.size() - used_ < n) flush();
    // Text converted to a wider charset may outgrow the block; it grows
    // only as far as one piece needs.
    if (block_.size() < n) block_.resize(n);
    return block_.data() + used_;
}

void Output::append(std::string_view bytes) {
    // A piece larger than the block goes out as it is rather than through a copy.
    if (bytes.size() > block_.size() && fd_ != kKeep) {
        flush();
        write(bytes);
        return;
    }
    char* at = room(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    commit(at + bytes.size());
}

void Output::flush() {
    write({block_.data(), used_});
    used_ = 0;
    settled_ = 0;
}

void Output::flush_settled() {
    used_ = settled_;
    flush();
}

void Output::finish() {
    flush();
    if (fd_ != kDiscard && !finish_writing(fd_)) throw WriteFailure{errno};
}

void Output::write(std::string_view bytes) const {
    if (fd_ == kKeep) throw std::logic_error("an output that keeps written out");
    if (fd_ == kDiscard) return;
    if (int error = write_all(fd_, bytes)) throw WriteFailure{error};
}

void report_problem(std::string_view problem, int fd) {
    Text line = "wendlet-cli: " + escaped_controls(problem) + '\n';
    // A failing standard error has nowhere left to be told of; the exit
    // status, which every report goes with, still says that something failed.
    write_all(fd, line);
}

}  // namespace wendlet::cli
