#include "encoded_places.h"

#include <algorithm>
#include <cstring>

#include "char_classes.h"

namespace wendlet::cli {
namespace {

bool is_hex(char c) { return detail::kHexValue[static_cast<unsigned char>(c)] != detail::kNotHex; }

}  // namespace

std::optional<std::uint64_t> EncodedPlaces::take(char c, std::uint64_t decoded) {
    window_[filled_++] = c;
    if (filled_ < sizeof window_) return std::nullopt;
    if (step(decoded)) return at_;
    return std::nullopt;
}

std::optional<std::uint64_t> EncodedPlaces::take(std::string_view bytes, std::uint64_t decoded) {
    std::size_t at = 0;
    // While the window is empty, a unit whose window lies in bytes is placed
    // at once, and a run without "%" in one step.
    while (filled_ == 0 && bytes.size() - at >= sizeof window_) {
        std::size_t whole_windows_end = bytes.size() - sizeof window_ + 1;
        std::size_t length = 1;
        if (bytes[at] != '%') {
            length = std::min(bytes.find('%', at), whole_windows_end) - at;
            if (decoded - decoded_before_ < length) return at_ + (decoded - decoded_before_);
            decoded_before_ += length;
        } else {
            if (decoded_before_ == decoded) return at_;
            ++decoded_before_;
            length = !lenient_ || (is_hex(bytes[at + 1]) && is_hex(bytes[at + 2])) ? 3 : 1;
        }
        at += length;
        at_ += length;
    }
    for (; at < bytes.size(); ++at)
        if (auto found = take(bytes[at], decoded)) return found;
    return std::nullopt;
}

std::uint64_t EncodedPlaces::finish(std::uint64_t decoded) {
    while (filled_ > 0)
        if (step(decoded)) return at_;
    return at_;
}

bool EncodedPlaces::step(std::uint64_t decoded) {
    if (decoded_before_ == decoded) return true;
    ++decoded_before_;
    std::size_t length = 1;
    if (window_[0] == '%') {
        // A text that decodes strictly has an escape at each "%", perhaps cut
        // short by its end; leniently only two hexadecimal digits make one.
        auto hex = [this](std::size_t k) { return filled_ > k && is_hex(window_[k]); };
        length = !lenient_ ? filled_ : hex(1) && hex(2) ? 3 : 1;
    }
    length = std::min(length, filled_);
    std::memmove(window_, window_ + length, filled_ - length);
    filled_ -= length;
    at_ += length;
    return false;
}

}  // namespace wendlet::cli
