#include "pipe_input.h"

#include <algorithm>
#include <stdexcept>

namespace wendlet::cli {

void PipeInput::keep() {
    if (keep_depth_++ > 0) return;
    // Bytes that a rewind has yet to replay are still needed, and so are those
    // before them from the current offset on, which held_ holds as well: it
    // started no later than any offset reached since.
    if (replay_at_ < held_.size()) return;
    held_.clear();
    replay_at_ = 0;
    held_from_ = offset();
}

std::size_t PipeInput::read_some(char* into, std::size_t room) {
    if (replay_at_ < held_.size()) {
        std::size_t n = held_.read(replay_at_, into, room);
        replay_at_ += n;
        return n;
    }
    if (source_ended_) return 0;
    std::size_t got;
    if (nonblocking_.fd >= 0) {
        got = read_from(nonblocking_.fd, into, room);
    } else {
        before_reading(descriptor_.fd);
        got = read_from(descriptor_.fd, into, room);
    }
    source_ended_ = got == 0;
    return got;
}

void PipeInput::dropping(std::string_view bytes, std::uint64_t from) {
    if (keep_depth_ == 0) return;
    // Only what held_ does not cover yet, which replayed bytes it does.
    std::uint64_t covered_to = held_from_ + held_.size();
    std::uint64_t to = from + bytes.size();
    if (to <= covered_to) return;
    std::uint64_t start = std::max(from, covered_to);
    held_.append(bytes.substr(static_cast<std::size_t>(start - from)));
    replay_at_ = held_.size();
}

void PipeInput::reposition(std::uint64_t offset) {
    if (keep_depth_ == 0 || offset < held_from_ || offset > held_from_ + held_.size())
        throw std::logic_error("a pipe rewound to bytes it does not hold");
    replay_at_ = offset - held_from_;
}

}  // namespace wendlet::cli
