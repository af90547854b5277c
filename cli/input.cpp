/*
 * Keeps one block of an input in memory and chooses how that input is read. Unread bytes lie
 * between begin_ and end_, and offset_ is the input position of begin_, so offset_ - begin_ is
 * where the block starts. Callers fill, consume and may rewind; derived classes supply the actual
 * reads and repositioning.
 */
#include "input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_input.h"
#include "pipe_input.h"

namespace wendlet::cli {

Input::Input(std::string source, std::size_t block_size)
    : source_(std::move(source)), buffer_(new char[block_size]), capacity_(block_size) {}

void Input::fill() {
    if (begin_ > 0) {
        // Consumed bytes are handed over before the move overwrites them.
        dropping({buffer_.get(), begin_}, offset_ - begin_);
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // A read with no room would return 0 and pass for the end of the input.
    if (ended_ || end_ == capacity_) return;
    std::size_t got = read_some(buffer_.get() + end_, capacity_ - end_);
    end_ += got;
    ended_ = got == 0;
}

void Input::consume(std::size_t n) {
    begin_ += n;
    offset_ += n;
}

void Input::rewind_to(std::uint64_t offset) {
    // Within the block, as a short line is, the bytes are still at hand.
    std::uint64_t block_start = offset_ - begin_;
    // With offset_ 1000 and begin_ 200 the block starts at 800, so going back to 850 just sets
    // begin_ to 50.
    if (offset >= block_start && offset <= offset_) {
        begin_ = static_cast<std::size_t>(offset - block_start);
        offset_ = offset;
        return;
    }
    dropping({buffer_.get(), end_}, block_start);
    reposition(offset);
    begin_ = end_ = 0;
    offset_ = offset;
    // The end must be met again by a read from the new place.
    ended_ = false;
}

std::size_t Input::read_from(int fd, char* into, std::size_t room) const {
    for (;;) {
        ssize_t got = ::read(fd, into, room);
        if (got >= 0) return static_cast<std::size_t>(got);
        // A signal's interruption is retried; any other error leaves by the throw in fail.
        if (errno != EINTR) fail(errno);
    }
}

InputDescriptor::~InputDescriptor() {
    if (owned) ::close(fd);
}

void Input::fail(int error) const { throw InputError("cannot read " + source_ + ": " + std::strerror(error)); }

std::unique_ptr<Input> open_input(const std::optional<std::string>& path, std::size_t block_size) {
    std::string source = path ? "'" + *path + "'" : "standard input";
    int fd = STDIN_FILENO;
    if (path) {
        fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw InputError("cannot read " + source + ": " + std::strerror(errno));
    }
    bool owned = path.has_value();
    struct stat info {};
    // A failing fstat shows again in the first read, with its reason.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // Standard input may be a file that a caller has already read into.
        off_t start = ::lseek(fd, 0, SEEK_CUR);
        // Where no position can be had, the descriptor is read as a pipe.
        if (start >= 0) return std::make_unique<FileInput>(fd, owned, static_cast<std::uint64_t>(start), source, block_size);
    }
    return std::make_unique<PipeInput>(fd, owned, source, block_size);
}

}  // namespace wendlet::cli
