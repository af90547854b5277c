/*
 * Keeps a CRC-32C for each span of the bytes that pass and, when they pass again, computes it anew
 * and compares the two at the span's end. pass() splits its bytes at end_: those before it are
 * compared, the rest recorded. A second pass begins with go_back_to(), since a comparison must
 * start at a span's start with compared_ at zero.
 */
#include "read_checksums.h"

#include <algorithm>

#include "crc32c.h"

namespace wendlet::cli {

void ReadChecksums::restart(std::uint64_t start) {
    start_ = end_ = at_ = start;
    span_size_ = first_span_size_;
    spans_.clear();
    last_span_ = 0;
}

// With spans of 100 from 0, offset 230 sets at_ to 200 and returns 30.
std::uint64_t ReadChecksums::go_back_to(std::uint64_t offset) {
    at_ = span_start(offset);
    compared_ = 0;
    return offset - at_;
}

bool ReadChecksums::pass(std::string_view bytes) {
    if (at_ < end_) {
        std::size_t again = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), end_ - at_));
        if (!compare(bytes.substr(0, again))) return false;
        bytes.remove_prefix(again);
    }
    if (!bytes.empty()) append(bytes);
    return true;
}

std::uint64_t ReadChecksums::rest_of_span() const {
    if (at_ >= end_) return 0;
    std::uint64_t start = span_start(at_);
    // At a span's start no comparison is under way, hence 0. With spans of 100 and end_ at 250,
    // at_ 230 gives 20.
    return at_ == start ? 0 : std::min(start + span_size_, end_) - at_;
}

void ReadChecksums::append(std::string_view bytes) {
    at_ = end_;
    while (!bytes.empty()) {
        std::uint64_t span_end = span_start(end_) + span_size_;
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), span_end - end_));
        last_span_ = crc32c(last_span_, bytes.substr(0, n));
        bytes.remove_prefix(n);
        end_ += n;
        at_ = end_;
        if (end_ != span_end) continue;
        spans_.push_back(last_span_);
        last_span_ = 0;
        if (spans_.size() < kMostSpans) continue;
        // Checksums 0 and 1 become 0, 2 and 3 become 1: each is read before its place is
        // overwritten. No span is partly filled here, so last_span_ needs no joining.
        for (std::size_t k = 0; k < spans_.size() / 2; ++k)
            spans_[k] = crc32c_combine(spans_[2 * k], spans_[2 * k + 1], span_size_);
        spans_.resize(spans_.size() / 2);
        span_size_ *= 2;
    }
}

bool ReadChecksums::compare(std::string_view bytes) {
    while (!bytes.empty()) {
        std::uint64_t start = span_start(at_);
        std::uint64_t span_end = std::min(start + span_size_, end_);
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), span_end - at_));
        compared_ = crc32c(compared_, bytes.substr(0, n));
        bytes.remove_prefix(n);
        at_ += n;
        if (at_ != span_end) continue;
        std::size_t span = static_cast<std::size_t>((start - start_) / span_size_);
        // The span after the whole ones ends at end_ and has its checksum in last_span_.
        if (compared_ != (span < spans_.size() ? spans_[span] : last_span_)) return false;
        compared_ = 0;
    }
    return true;
}

}  // namespace wendlet::cli
