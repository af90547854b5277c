#include "input.h"

#include <cerrno>
#include <cstring>

#include "file_input.h"
#include "message_quoting.h"
#include "output_as_input.h"
#include "pipe_input.h"
#include "read_wait.h"
#include "system_io.h"

namespace wendlet::cli {

Input::Input(std::string source, std::size_t block_size)
    : source_(std::move(source)), buffer_(new char[block_size]), capacity_(block_size) {}

void Input::fill() {
    if (begin_ > 0) {
        dropping({buffer_.get(), begin_}, offset_ - begin_);
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (ended_ || end_ == capacity_) return;
    std::size_t got = read_some(buffer_.get() + end_, capacity_ - end_);
    end_ += got;
    ended_ = got == 0;
}

void Input::consume(std::size_t n) {
    begin_ += n;
    offset_ += n;
}

bool Input::rewind_to(std::uint64_t offset) {
    // Within the block, as a short line is, the bytes are still at hand.
    std::uint64_t block_start = offset_ - begin_;
    if (offset >= block_start && offset <= offset_) {
        begin_ = static_cast<std::size_t>(offset - block_start);
        offset_ = offset;
        return false;
    }
    dropping({buffer_.get(), end_}, block_start);
    reposition(offset);
    begin_ = end_ = 0;
    offset_ = offset;
    ended_ = false;
    return true;
}

std::size_t Input::read_from(int fd, char* into, std::size_t room) const {
    for (;;) {
        std::ptrdiff_t got = read_bytes(fd, into, room);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A non-blocking stream: its wait is the filter's, and output goes out first as before any wait.
            if (waiting_output_ && waiting_output_->pending()) waiting_output_->flush();
            if (!wait_until_readable(fd)) fail(errno);
        } else if (errno != EINTR) {
            fail(errno);
        }
    }
}

void Input::before_reading(int fd) const {
    // Only output that is pending asks the system, so that a busy stream costs no more.
    if (waiting_output_ && waiting_output_->pending() && read_would_wait(fd)) waiting_output_->flush();
}

InputDescriptor::~InputDescriptor() {
    if (owned) close_descriptor(fd);
}

void Input::fail(int error) const { fail(std::strerror(error)); }

void Input::fail(const std::string& reason) const { throw InputError("cannot read " + source_ + ": " + reason); }

void Input::read_back_otherwise() const { throw InputChanged(source_ + " " + std::string(changed_problem())); }

std::unique_ptr<Input> open_input(const std::optional<std::string>& path, std::size_t block_size,
                                  int standard_input, int standard_output) {
    std::string source = path ? quoted_file_name(*path) : "standard input";
    int fd = standard_input;
    if (path) {
        fd = open_for_reading(path->c_str());
        if (fd < 0) throw InputError("cannot read " + source + ": " + std::strerror(errno));
    }
    bool owned = path.has_value();
    std::unique_ptr<Input> input;
    // Standard input may be a file that a caller has already read into.
    if (auto start = regular_file_position(fd))
        input = std::make_unique<FileInput>(fd, owned, *start, source, block_size);
    else
        input = std::make_unique<PipeInput>(fd, owned, source, block_size);
    refuse_output_as_input(fd, standard_output, source);
    return input;
}

}  // namespace wendlet::cli
