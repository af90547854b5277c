#include "byte_order_mark.h"

namespace wendlet::cli {

std::string_view ByteOrderMarkDrop::pass(std::string_view part, bool last) {
    if (decided_) return part;
    std::size_t at = 0;
    while (seen_ < kMark.size() && at < part.size() && part[at] == kMark[seen_]) {
        ++seen_;
        ++at;
    }
    if (seen_ == kMark.size()) {
        decided_ = true;
        return part.substr(at);
    }
    if (at == part.size() && !last) return {};
    decided_ = true;
    if (seen_ == at) return part;
    // Bytes of an earlier part that looked like the mark's start are content after all.
    joined_.assign(kMark.substr(0, seen_));
    joined_ += part.substr(at);
    return joined_;
}

}  // namespace wendlet::cli
