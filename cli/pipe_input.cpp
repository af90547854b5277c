#include "pipe_input.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace wendlet::cli {

void PipeInput::keep() {
    if (keep_depth_++ > 0) return;
    held_from_ = offset();
    if (replay_at_ == held_.size()) {
        held_.clear();
        replay_at_ = 0;
        return;
    }
    // A rewind has yet to replay bytes that come after the block's; the
    // unconsumed ones go ahead of them, so that held_ stays in order.
    Text held(unconsumed());
    std::size_t replay_at = held.size();
    held.append(held_, replay_at_);
    held_ = std::move(held);
    replay_at_ = replay_at;
}

void PipeInput::release() {
    if (--keep_depth_ == 0) forget_replayed();
}

// What a rewind has yet to replay must still be read once; the rest goes.
void PipeInput::forget_replayed() {
    held_from_ += replay_at_;
    held_.erase(0, replay_at_);
    replay_at_ = 0;
    if (held_.empty()) Text().swap(held_);
}

std::size_t PipeInput::read_some(char* into, std::size_t room) {
    if (replay_at_ < held_.size()) {
        std::size_t n = std::min(room, held_.size() - replay_at_);
        std::memcpy(into, held_.data() + replay_at_, n);
        replay_at_ += n;
        if (keep_depth_ == 0 && replay_at_ == held_.size()) forget_replayed();
        return n;
    }
    return read_from(descriptor_.fd, into, room);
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
    replay_at_ = static_cast<std::size_t>(offset - held_from_);
}

}  // namespace wendlet::cli
