#include "pipe_input.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace wendlet::cli {

void PipeInput::keep() {
    if (keep_depth_++ > 0) return;
    // What was read but not consumed is held too, ahead of what an earlier
    // rewind has yet to replay.
    Text held(unconsumed());
    std::size_t replay_at = held.size();
    held.append(held_, replay_at_);
    held_ = std::move(held);
    held_from_ = offset();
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
    std::size_t got = read_from(descriptor_.fd, into, room);
    if (keep_depth_ > 0) {
        held_.append(into, got);
        replay_at_ = held_.size();
    }
    return got;
}

void PipeInput::reposition(std::uint64_t offset) {
    if (keep_depth_ == 0 || offset < held_from_ || offset > held_from_ + held_.size())
        throw std::logic_error("a pipe rewound to bytes it does not hold");
    replay_at_ = static_cast<std::size_t>(offset - held_from_);
}

}  // namespace wendlet::cli
